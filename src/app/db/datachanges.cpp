#include "app/db/datachanges.h"

DataChanges& DataChanges::instance()
{
    // Lives as long as the program: lists come and go, the notices stay.
    static DataChanges* changes = new DataChanges;
    return *changes;
}
