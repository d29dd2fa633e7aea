#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <cstdint>
#include <memory>
#include <string>

// A client of sway's IPC socket, the protocol i3 speaks too: each message is the magic "i3-ipc",
// the payload's length and the message's type (both 32-bit, in the machine's byte order), then
// the payload; each reply has the same form and a JSON payload. Requests wait for their replies,
// so the connection never subscribes to events, whose messages would come in between.
class SwayIpc {
public:
    enum class Request : std::uint32_t { RunCommand = 0, GetTree = 4, GetConfig = 9 };

    // Connects to the socket SWAYSOCK names; none where it names none or nobody answers there.
    static std::unique_ptr<SwayIpc> Connect();
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    // Runs a line of commands and tells whether sway carried out every one of them.
    bool RunCommand(const std::string& command);
    // The reply to a request, parsed; a null document when sway gave none.
    QJsonDocument Ask(Request request, const QByteArray& payload = {});

private:
    explicit SwayIpc(int socket) : m_socket(socket) {}
    bool Send(std::uint32_t type, const QByteArray& payload);
    bool Receive(QByteArray& payload);

    int m_socket;
};
