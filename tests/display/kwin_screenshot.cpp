// Writes what KWin as a Wayland compositor shows, in its output's own pixels, as a binary PPM
// file: the screen a person sees there, which rootless XWayland cannot give. KWin sends the
// picture through a pipe, raw, and its size and layout in the reply. The compositor must run
// with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1, as only programs with a desktop file naming the
// interface may ask otherwise.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 1;
    QByteArray data;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            data.append(buffer, n);
    });
    QDBusMessage reply;
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                           "org.kde.KWin.ScreenShot2", "CaptureWorkspace");
        call << QVariantMap{{"native-resolution", true}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]));
        close(pipeEnds[1]);
        reply = QDBusConnection::sessionBus().call(call);
    } // the message holds a copy of the writing end, which must close for the reader to end
    reader.join();
    close(pipeEnds[0]);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "%s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    const qsizetype width = results["width"].toUInt(), height = results["height"].toUInt();
    const qsizetype stride = results["stride"].toUInt();
    // QImage's 32-bit formats (RGB32, ARGB32, premultiplied; KWin's screen is opaque): a word
    // 0xAARRGGBB in the machine's order.
    const uint format = results["format"].toUInt();
    if (format < 4 || format > 6 || data.size() < stride * height) {
        std::fprintf(stderr, "unexpected picture: format %u, %lld bytes\n", format,
                     static_cast<long long>(data.size()));
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (qsizetype y = 0; y < height; ++y)
        for (qsizetype x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data.constData() + y * stride + x * 4, 4);
            const char rgb[3] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                                 static_cast<char>(word)};
            out.write(rgb, 3);
        }
    return out ? 0 : 1;
}
