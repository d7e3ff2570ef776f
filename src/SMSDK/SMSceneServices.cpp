/*
 * Holds the one process-wide services table, constructed on its first use.
 */
#include "SMSDK/SMSceneServices.h"

SMSceneServices& SMSceneServices::shared() {
    static SMSceneServices services;
    return services;
}
