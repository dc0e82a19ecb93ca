#pragma once
#include "documents/editor/editorconfig.h"
#include <QString>

class Database;
class DocumentEditor;

// After a receiving list's save: every product on it takes the line's
// landed cost as its own cost, when the setting CalcCost is 1. A product on
// several lines takes the cost of the last of them.
class CostUpdate {
public:
    // CalcCost is read from the settings file at iniPath. False (errors
    // shown) when the update failed.
    static bool run(Database& db, const QString& iniPath, const QString& receiverNumber);
    static EditorConfig::AfterCommitStep step();
};
