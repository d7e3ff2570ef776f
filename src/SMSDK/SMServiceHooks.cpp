#include "SMSDK/SMServiceHooks.h"

SMServiceHooks& SMServiceHooks::shared() {
    static SMServiceHooks hooks;
    return hooks;
}

