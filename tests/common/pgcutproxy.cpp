#include "pgcutproxy.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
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

quint32 bigEndian32(const std::string& b, size_t at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
        | quint32(uchar(b[at + 3]));
}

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

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A statement that ends the transaction by keeping it.
bool isCommit(std::string text)
{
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
    const size_t nul = b.find('\0', at);
    const size_t stop = nul == std::string::npos || nul > end ? end : nul;
    if (after)
        *after = stop + 1;
    return b.substr(at, stop - at);
}

int connectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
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
    // A COMMIT of the extended protocol was forwarded: the cut follows the Sync that runs it.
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
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || ::pipe(m_wake) != 0) {
        closeFd(m_listen);
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

PgCutProxy::~PgCutProxy()
{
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
    m_down = down;
    const int asked = ++m_downAsked;
    const char wake = 1;
    (void)!::write(m_wake[1], &wake, 1);
    for (int waited = 0; m_downMade.load() < asked && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PgCutProxy::cutAtNextCommit(Cut where)
{
    m_armed = 1 + int(where);
}

bool PgCutProxy::fromClient(Pair& p)
{
    std::string& b = p.fromClient;
    for (;;) {
        if (p.startup) {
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
        if (b.size() < 5 || b.size() < 1 + size_t(bigEndian32(b, 1)))
            return true;
        const size_t size = 1 + bigEndian32(b, 1);
        const char type = b[0];
        bool commit = false;
        if (type == 'Q') {
            commit = isCommit(cString(b, 5, size));
        } else if (type == 'P') {
            size_t query = 0;
            cString(b, 5, size, &query);
            commit = isCommit(cString(b, query, size));
        }
        int armed = m_armed.load();
        const bool cutHere = armed != 0 && (commit || (p.cutAtSync && type == 'S'))
            && m_armed.compare_exchange_strong(armed, 0);
        const Cut where = Cut(armed - 1);
        if (cutHere && where == Cut::BeforeCommit) {
            ++m_cuts;
            return false;
        }
        if (!sendAll(p.server, b.data(), size))
            return false;
        b.erase(0, size);
        if (cutHere && type == 'P') {
            // The extended protocol runs it at the Sync: cut there.
            m_armed = armed;
            p.cutAtSync = true;
            continue;
        }
        if (cutHere) {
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
    std::vector<std::unique_ptr<Pair>> pairs;
    while (!m_stop) {
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const auto& p : pairs) {
            watched.push_back({p->client, POLLIN, 0});
            watched.push_back({p->server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        const int asked = m_downAsked.load();
        if (watched[0].revents & POLLIN) {
            char drained[64];
            (void)!::read(m_wake[0], drained, sizeof drained);
        }
        if (m_down) {
            for (auto& p : pairs) {
                closeFd(p->client);
                closeFd(p->server);
            }
            pairs.clear();
            if (watched[1].revents & POLLIN) {
                int refused = ::accept(m_listen, nullptr, nullptr);
                if (refused >= 0)
                    ++m_turnedAway;
                closeFd(refused);
            }
            m_downMade = asked;
            continue;
        }
        m_downMade = asked;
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
            if (client ? p.client < 0 : p.server < 0)
                continue;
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
        std::erase_if(pairs, [](const auto& p) { return p->client < 0 && p->server < 0; });
    }
    for (auto& p : pairs) {
        closeFd(p->client);
        closeFd(p->server);
    }
}
