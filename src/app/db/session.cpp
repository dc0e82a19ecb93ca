/*
 * Session's special members are defined here, where Database is a complete type for the
 * unique_ptr.
 */
#include "app/db/session.h"
#include "app/db/database.h"

Session::Session() = default;
Session::~Session() = default;
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;

// Move-assigning a fresh Session destroys any open connection and restores every default.
void Session::reset()
{
    *this = Session();
}
