/*
 * Binds the tip's text label, its one exported node, to its field.
 */
#include "ui/common/ViewGuideTip.h"

#include "engine/ui/Text.h"
#include "ui/base/ExportNode.h"

void ViewGuideTip::getExportNodeNames() {
    bindExports(*this, *this, "CC_", {exportField(&ViewGuideTip::labelContent, "labelContent")});
}
