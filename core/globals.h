#pragma once
// The three global utility objects, each created on first use.
class GUtility;
class GPicTool;
class GRegTool;

GUtility &gUtility();
GPicTool &gPicTool();
GRegTool &gRegTool();
