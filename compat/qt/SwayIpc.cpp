/*
 * Speaks sway's IPC over a Unix stream socket, one request and one reply at a time. Connect makes
 * the socket and bounds its waits, Ask sends a framed request and reads the framed answer, and
 * RunCommand judges the JSON that Ask returns. A failed exchange closes the socket for good:
 * m_socket becomes -1, and later requests come back with a null document at once.
 */
#include "SwayIpc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// A list of characters rather than a string literal, so that sizeof counts six bytes and no
// terminating null.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(std::uint32_t);
// A reply larger than this is no reply of sway's: the tree of a crowded session is far smaller.
constexpr std::uint32_t kLargestReply = 64u << 20;
// sway answers at once; a sway that hangs must not hang the program with it.
constexpr timeval kLongestWait{2, 0};

// send may take only a part of the bytes, so the loop goes on from where it stopped.
bool WriteAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a socket sway has closed into an error; without it SIGPIPE
        // would end the program.
        const ssize_t written = send(socket, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int socket, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = recv(socket, data, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means sway closed the connection; a negative value is an error, a wait that ran out
        // included.
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::unique_ptr<SwayIpc> SwayIpc::Connect() {
    const char* path = std::getenv("SWAYSOCK");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for its terminating null, which the strcpy below
    // writes.
    if (path == nullptr || *path == '\0' || std::strlen(path) >= sizeof address.sun_path)
        return nullptr;
    std::strcpy(address.sun_path, path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    if (setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kLongestWait, sizeof kLongestWait) != 0 ||
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &kLongestWait, sizeof kLongestWait) != 0 ||
        connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return nullptr;
    }
    return std::unique_ptr<SwayIpc>(new SwayIpc(socket));
}

SwayIpc::~SwayIpc() {
    if (m_socket >= 0)
        close(m_socket);
}

bool SwayIpc::Send(std::uint32_t type, const QByteArray& payload) {
    char header[kHeaderSize];
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(header, kMagic, sizeof kMagic);
    // The length fills bytes 6 to 9 and the type bytes 10 to 13. memcpy is used because neither
    // offset is aligned for a 32-bit write.
    std::memcpy(header + sizeof kMagic, &length, sizeof length);
    std::memcpy(header + sizeof kMagic + sizeof length, &type, sizeof type);
    return WriteAll(m_socket, header, sizeof header) &&
           WriteAll(m_socket, payload.constData(), payload.size());
}

bool SwayIpc::Receive(QByteArray& payload) {
    char header[kHeaderSize];
    if (!ReadAll(m_socket, header, sizeof header) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    std::uint32_t length = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    // Checked before the resize, so that a garbled length cannot ask for up to 4 GiB of memory.
    if (length > kLargestReply)
        return false;
    payload.resize(static_cast<qsizetype>(length));
    return ReadAll(m_socket, payload.data(), length);
}

QJsonDocument SwayIpc::Ask(Request request, const QByteArray& payload) {
    QByteArray reply;
    if (m_socket < 0)
        return {};
    if (!Send(static_cast<std::uint32_t>(request), payload) || !Receive(reply)) {
        // Whatever is left half sent or half read would be taken for the next reply.
        close(std::exchange(m_socket, -1));
        return {};
    }
    return QJsonDocument::fromJson(reply);
}

bool SwayIpc::RunCommand(const std::string& command) {
    const QJsonDocument reply = Ask(Request::RunCommand, QByteArray::fromStdString(command));
    if (!reply.isArray() || reply.array().isEmpty())
        return false;
    // sway answers with one result for each command, so "a; b" gives two. A result without
    // "success" counts as failed.
    for (const QJsonValue& result : reply.array())
        if (!result.toObject().value("success").toBool())
            return false;
    return true;
}
