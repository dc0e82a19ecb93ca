#pragma once
#include "app/db/session.h"

// The program's one session, for windows and the composition root only:
// logic classes never include this header, they get the session, its
// database or its formats passed in.
Session& windowSession();

// The window session's connection; callers check
// windowSession().DbConnection first when it may be missing.
Database& db();

// The window session's connection as it stands now, or nullptr: what the
// program hands to work that finds the connection at each use.
Database* windowConnection();

// Reports every provider error of the window session's connection in one
// plain box (an empty box without a connection).
void ShowDbErrors();
