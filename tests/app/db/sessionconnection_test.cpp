#include "../enginefixture.h"
#include "app/db/session.h"
#include "app/db/sessionconnection.h"
#include <functional>

namespace {
class SessionConnectionTest : public EngineTest {};
}

// What an object beside the main window gets from the session after the
// program did something to its connection: the current connection while
// it is open on the same database, the one a piece of work began on only
// while that very connection stands.
TEST_P(SessionConnectionTest, ASessionConnectionHandsOutOnlyTheConnectionItWasMadeFor)
{
    DbParams other;
    QTemporaryDir otherDir;
    if (isPg()) {
        other = PgTestServer::createDatabase(QStringLiteral("zother"));
    } else {
        other.engine = DbEngine::Sqlite;
        other.file = tempSqlitePath(otherDir);
    }
    const auto openOn = [](Session& s, const DbParams& p) {
        s.DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(s.DbConnection->open(p));
    };
    const struct Case {
        const char* name;
        std::function<void(Session&)> change;
        bool current;
        bool begun;
    } cases[] = {
        {"left as it is", [](Session&) {}, true, true},
        {"opened again on the same database", [&](Session& s) { openOn(s, m_params); }, true, false},
        {"opened again in place", [&](Session& s) { s.DbConnection->close(); s.DbConnection->open(m_params); }, true, true},
        {"closed in place", [](Session& s) { s.DbConnection->close(); }, false, false},
        {"gone", [](Session& s) { s.DbConnection.reset(); }, false, false},
        {"open on another database", [&](Session& s) { openOn(s, other); }, false, false},
        {"another database in place", [&](Session& s) { s.DbConnection->open(other); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        openOn(session, m_params);
        SessionConnection connection(session);
        EXPECT_EQ(connection.params(), m_params);
        EXPECT_EQ(connection.current(), session.DbConnection.get());
        ASSERT_TRUE(connection.begin());
        c.change(session);
        EXPECT_EQ(connection.current() != nullptr, c.current);
        if (c.current) {
            EXPECT_EQ(connection.current(), session.DbConnection.get());
        }
        EXPECT_EQ(connection.begun() != nullptr, c.begun);
        // Work begun again starts on what stands now.
        EXPECT_EQ(connection.begin(), c.current);
        EXPECT_EQ(connection.begun(), connection.current());
    }
    // Made while nothing was open: nothing is ever handed out.
    Session none;
    SessionConnection connection(none);
    openOn(none, m_params);
    EXPECT_EQ(connection.current(), nullptr);
    EXPECT_FALSE(connection.begin());
}

INSTANTIATE_ON_BOTH_ENGINES(SessionConnectionTest);
