/*
 * Ties the three display fields of a skill entry to the layout's children by name, under the "cc_"
 * prefix.
 */
#include "modes/normal/CustomJiNengItem.h"

#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "ui/base/ExportNode.h"

void CustomJiNengItem::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&CustomJiNengItem::spriteSkillIcon, "spriteSkillIcon"),
                 exportField(&CustomJiNengItem::textSkillName, "textSkillName"),
                 exportField(&CustomJiNengItem::textSkillDesc, "textSkillDesc")});
}
