/*
 * Holds the one shared pool, built on the first call.
 */
#include "framework/core/Pool.h"

Pool& Pool::Inst() {
    static Pool pool;
    return pool;
}
