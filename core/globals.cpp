/*
 * Function-local statics hold the instances, so callers share one object of each kind and must not
 * delete it.
 */
#include "globals.h"

#include "gpictool.h"
#include "gregtool.h"
#include "gutility.h"

GUtility &gUtility()
{
    static GUtility instance;
    return instance;
}

GPicTool &gPicTool()
{
    static GPicTool instance;
    return instance;
}

GRegTool &gRegTool()
{
    static GRegTool instance;
    return instance;
}
