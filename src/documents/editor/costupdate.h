#pragma once
#include "documents/editor/editorconfig.h"
#include <QString>

class Database;

// A receiving list's save, when the setting CalcCost is 1: every product on
// it takes the line's landed cost as its own cost, stored with the list. A
// product on several lines takes the cost of the last of them.
class CostUpdate {
public:
    // Whether the settings file at iniPath asks for the update.
    static bool wanted(const QString& iniPath);
    // The update from the stored lines of the list; false (errors kept)
    // when it failed.
    static bool run(Database& db, const QString& receiverNumber);
    static EditorConfig::SaveStep step();
};
