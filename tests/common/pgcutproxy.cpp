/*
 * Relays PostgreSQL connections from a loopback listener to a real server on a background thread.
 * It splits the client's side into whole protocol messages so it can record each statement run and
 * cut a connection before or after a chosen one. The constructor binds a free port and starts
 * run(), which polls a wake pipe, the listener and both sockets of each Pair; setMode and the
 * destructor write to that pipe so poll returns. Matchers and the record of statements are shared
 * with callers under m_lock, while modes and counters are atomics.
 */
#include "pgcutproxy.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <map>
#include <chrono>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// The untyped first messages a client may send before its startup message.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssEncRequest = 80877104;
constexpr quint32 kCancelRequest = 80877102;

// Reads four bytes at `at` as an unsigned big-endian integer, the byte order of the protocol's
// lengths and codes; the caller checks that four bytes are there. For bytes 00 00 00 08 it gives
// 8.
quint32 bigEndian32(const std::string& b, size_t at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
        | quint32(uchar(b[at + 3]));
}

// Loops because send may take only part of the buffer; MSG_NOSIGNAL makes a closed peer give an
// error instead of raising SIGPIPE. A return of zero or an error gives false, with whatever part
// already went out left sent.
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Setting -1 after closing lets a second call, and the loops that skip negative descriptors, treat
// it as gone.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A statement that ends the transaction by keeping it.
bool isCommit(std::string text)
{
    // Upper-cases, then trims spaces and semicolons from both ends, so " commit;" and "End Work"
    // match, while anything with other text, such as two statements, does not.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    auto blank = [](unsigned char c) { return std::isspace(c) || c == ';'; };
    while (!text.empty() && blank(uchar(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(uchar(text[start])))
        ++start;
    text.erase(0, start);
    for (const char* word : {"COMMIT", "END"}) {
        for (const char* tail : {"", " WORK", " TRANSACTION"}) {
            if (text == std::string(word) + tail)
                return true;
        }
    }
    return false;
}

// The text of the C string at `at` in a message body (to its end when unterminated).
std::string cString(const std::string& b, size_t at, size_t end, size_t* after = nullptr)
{
    // A terminator past `end` belongs to the next message, so the string stops at the message's
    // end instead; `after` is set one past the terminator or the end.
    const size_t nul = b.find('\0', at);
    const size_t stop = nul == std::string::npos || nul > end ? end : nul;
    if (after)
        *after = stop + 1;
    return b.substr(at, stop - at);
}

// The statement of "PREPARE name AS statement", with its name; empty for any other text.
std::string preparedAs(const std::string& text, std::string* name)
{
    // The name stops at the first space or parenthesis after the keyword, so "PREPARE q1 (int) AS
    // SELECT $1" gives the name q1 and the statement "SELECT $1".
    if (text.compare(0, 8, "PREPARE ") != 0)
        return {};
    const size_t as = text.find(" AS ", 8);
    if (as == std::string::npos)
        return {};
    *name = text.substr(8, text.find_first_of(" (", 8) - 8);
    return text.substr(as + 4);
}

// Whether the text is "EXECUTE name ...", and the name.
bool executedName(const std::string& text, std::string* name)
{
    // As with PREPARE, "EXECUTE q1 (5)" gives the name q1.
    if (text.compare(0, 8, "EXECUTE ") != 0)
        return false;
    *name = text.substr(8, text.find_first_of(" (", 8) - 8);
    return true;
}

int connectTo(const std::string& host, int port)
{
    // A server named by the folder of its socket.
    if (!host.empty() && host[0] == '/') {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A folder /tmp with port 5432 gives /tmp/.s.PGSQL.5432; a path that leaves no room for
        // its terminator in sun_path gives -1.
        const std::string path = host + "/.s.PGSQL." + std::to_string(port);
        if (path.size() >= sizeof address.sun_path)
            return -1;
        std::copy(path.begin(), path.end(), address.sun_path);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // On a failed connect the descriptor is closed, so -1 is returned.
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            closeFd(fd);
        return fd;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address in order until one connects; fd stays -1 when none does.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0)
            closeFd(fd);
    }
    ::freeaddrinfo(found);
    return fd;
}

}

struct PgCutProxy::Pair {
    int client = -1;
    int server = -1;
    // What the client sent that is no whole message yet.
    std::string fromClient;
    // Before the startup message the client's messages carry no type byte.
    bool startup = true;
    // The text of each statement the client prepared, by its name.
    std::map<std::string, std::string> prepared;
    // A statement of the extended protocol was bound to run: the cut follows the Sync that runs it.
    bool cutAtSync = false;
    // Cut after the COMMIT: the server's side is read to its end, so the
    // server gets the COMMIT and an orderly end, never a reset.
    bool draining = false;
};

PgCutProxy::PgCutProxy(const QString& serverHost, int serverPort)
    : m_serverHost(serverHost.toStdString())
    , m_serverPort(serverPort)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back into m_port.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || ::pipe(m_wake) != 0) {
        // Any failure leaves port() at 0 and starts no thread, so the destructor only closes
        // descriptors.
        closeFd(m_listen);
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

PgCutProxy::~PgCutProxy()
{
    // The byte written to the pipe wakes the thread's poll, which otherwise waits forever, so it
    // sees m_stop and exits before the descriptors it watches are closed.
    if (m_thread.joinable()) {
        m_stop = true;
        const char wake = 1;
        (void)!::write(m_wake[1], &wake, 1);
        m_thread.join();
    }
    closeFd(m_listen);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

void PgCutProxy::setServerDown(bool down)
{
    setMode(m_down, down);
}

void PgCutProxy::setServerSilent(bool silent)
{
    setMode(m_silent, silent);
}

void PgCutProxy::setMode(std::atomic<bool>& mode, bool on)
{
    mode = on;
    // Each request takes a number; the thread stores in m_downMade the number it read before
    // acting, once the mode is in force, so m_downMade reaching this number means the change is
    // applied. The wait gives up after about 5000 sleeps of 1 ms.
    const int asked = ++m_downAsked;
    const char wake = 1;
    (void)!::write(m_wake[1], &wake, 1);
    for (int waited = 0; m_downMade.load() < asked && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PgCutProxy::cutAtNextCommit(Cut where)
{
    cutAtNext(where, [](const std::string& statement) { return isCommit(statement); });
}

void PgCutProxy::cutAtNext(Cut where, std::function<bool(const std::string&)> statement)
{
    const std::lock_guard lock(m_lock);
    // Replaces any matcher not yet fired; fromClient clears it when it fires, so each setting cuts
    // at most one connection.
    m_cutWhen = std::move(statement);
    m_cutWhere = where;
}

int PgCutProxy::sent(const std::string& part) const
{
    const std::lock_guard lock(m_lock);
    // Counts recorded statements, not occurrences: one containing `part` twice counts once.
    return int(std::count_if(m_sent.cbegin(), m_sent.cend(),
                             [&part](const std::string& s) { return s.find(part) != std::string::npos; }));
}

bool PgCutProxy::fromClient(Pair& p)
{
    // Consumes whole messages from the front of the buffer, leaving a partial one for the next
    // recv; true keeps the pair, false has run close both sides.
    std::string& b = p.fromClient;
    for (;;) {
        if (p.startup) {
            // An untyped message is a four-byte length that counts itself, then a four-byte code;
            // nothing is forwarded until the whole message is buffered.
            if (b.size() < 8 || b.size() < bigEndian32(b, 0))
                return true;
            const size_t size = bigEndian32(b, 0);
            const quint32 code = bigEndian32(b, 4);
            if (!sendAll(p.server, b.data(), size))
                return false;
            b.erase(0, size);
            // The server answers a request for encryption with one byte
            // (this one: no); then the startup message follows.
            p.startup = code == kSslRequest || code == kGssEncRequest || code == kCancelRequest;
            continue;
        }
        // A typed message is a type byte, then a length that counts itself but not the type byte,
        // so a length of 13 spans 14 bytes.
        if (b.size() < 5 || b.size() < 1 + size_t(bigEndian32(b, 1)))
            return true;
        const size_t size = 1 + bigEndian32(b, 1);
        const char type = b[0];
        // A statement runs at a simple query, or when a prepared one is bound.
        std::string text;
        if (type == 'Q') {
            text = cString(b, 5, size);
            // Qt's driver prepares in SQL: the statement runs at its EXECUTE.
            std::string name;
            if (const std::string prepared = preparedAs(text, &name); !prepared.empty()) {
                p.prepared[name] = prepared;
                text.clear();
            } else if (executedName(text, &name)) {
                text = p.prepared[name];
            }
        } else if (type == 'P') {
            // A Parse carries the statement's name, then its query; the unnamed statement is
            // stored under the empty name.
            size_t query = 0;
            const std::string name = cString(b, 5, size, &query);
            p.prepared[name] = cString(b, query, size);
        } else if (type == 'B') {
            size_t statement = 0;
            cString(b, 5, size, &statement);
            // A Bind carries the portal's name, then the statement's; an unknown name yields empty
            // text, which is neither recorded nor matched.
            text = p.prepared[cString(b, statement, size)];
        }
        // A cut armed by an earlier Bind fires at this Sync, and always after forwarding it, since
        // `where` stays AfterCommit.
        bool cutHere = p.cutAtSync && type == 'S';
        Cut where = Cut::AfterCommit;
        if ((type == 'Q' || type == 'B') && !text.empty()) {
            const std::lock_guard lock(m_lock);
            // Every statement run is recorded, whether or not a matcher is set.
            m_sent.push_back(text);
            if (m_cutWhen && m_cutWhen(text)) {
                cutHere = true;
                where = m_cutWhere;
                m_cutWhen = nullptr;
            }
        }
        // Returning false has run close both sockets with this message unsent, so the server never
        // sees it.
        if (cutHere && where == Cut::BeforeCommit) {
            ++m_cuts;
            return false;
        }
        if (!sendAll(p.server, b.data(), size))
            return false;
        b.erase(0, size);
        // The matched Bind goes to the server, but its statement runs only at the Sync, so the cut
        // waits for that.
        if (cutHere && type == 'B') {
            // The extended protocol runs it at the Sync: cut there.
            p.cutAtSync = true;
            continue;
        }
        if (cutHere) {
            // Half-closing sends the server an end after this message, and closing the client at
            // once keeps the reply from it; run reads the server until it closes, dropping its
            // bytes since draining is set. Anything buffered after the cut is dropped.
            ++m_cuts;
            ::shutdown(p.server, SHUT_WR);
            closeFd(p.client);
            p.draining = true;
            b.clear();
            return true;
        }
    }
}

void PgCutProxy::run()
{
    // Pairs live only on this thread; each takes two pollfd entries after the pipe and listener,
    // client first, which the loop below maps back by i / 2 and i % 2.
    std::vector<std::unique_ptr<Pair>> pairs;
    // The connections taken while silent, never answered.
    std::vector<int> unanswered;
    while (!m_stop) {
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const auto& p : pairs) {
            watched.push_back({p->client, POLLIN, 0});
            watched.push_back({p->server, POLLIN, 0});
        }
        // An interrupted poll just retries.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Read before acting, so the acknowledgment stored below covers only requests whose mode
        // this pass can see.
        const int asked = m_downAsked.load();
        if (watched[0].revents & POLLIN) {
            char drained[64];
            (void)!::read(m_wake[0], drained, sizeof drained);
        }
        // While down or silent each wake closes every pair; a new connection is kept open and
        // unread when silent, and counted and closed when down.
        if (m_down || m_silent) {
            for (auto& p : pairs) {
                closeFd(p->client);
                closeFd(p->server);
            }
            pairs.clear();
            if (watched[1].revents & POLLIN) {
                int taken = ::accept(m_listen, nullptr, nullptr);
                if (taken >= 0 && m_silent) {
                    ++m_unanswered;
                    unanswered.push_back(taken);
                } else if (taken >= 0) {
                    ++m_turnedAway;
                    closeFd(taken);
                }
            }
            m_downMade = asked;
            continue;
        }
        // Forwarding again: connections held while silent are closed now.
        for (int& fd : unanswered)
            closeFd(fd);
        unanswered.clear();
        m_downMade = asked;
        // A new client is kept only when the server can be reached. Its pair has no poll entry
        // this pass, so the loop below first reaches it on the next.
        if (watched[1].revents & POLLIN) {
            auto p = std::make_unique<Pair>();
            p->client = ::accept(m_listen, nullptr, nullptr);
            if (p->client >= 0) {
                p->server = connectTo(m_serverHost, m_serverPort);
                if (p->server >= 0)
                    pairs.push_back(std::move(p));
                else
                    closeFd(p->client);
            }
        }
        char buffer[65536];
        for (size_t i = 0; i + 2 < watched.size(); ++i) {
            Pair& p = *pairs[i / 2];
            const pollfd& w = watched[i + 2];
            if (w.fd < 0 || !(w.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const bool client = i % 2 == 0;
            // A side closed earlier in this pass is skipped, though its entry still reports
            // events.
            if (client ? p.client < 0 : p.server < 0)
                continue;
            // Zero, the peer's end, or an error closes both sides of the pair.
            const ssize_t n = ::recv(w.fd, buffer, sizeof buffer, 0);
            bool alive = n > 0;
            if (alive && client) {
                p.fromClient.append(buffer, size_t(n));
                alive = fromClient(p);
            } else if (alive && !p.draining) {
                alive = sendAll(p.client, buffer, size_t(n));
            }
            if (!alive) {
                closeFd(p.client);
                closeFd(p.server);
            }
        }
        // Closed pairs are removed only after the loop, so the indexes into watched stay valid
        // during it.
        std::erase_if(pairs, [](const auto& p) { return p->client < 0 && p->server < 0; });
    }
    for (auto& p : pairs) {
        closeFd(p->client);
        closeFd(p->server);
    }
    for (int& fd : unanswered)
        closeFd(fd);
}
