#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <unordered_map>

// The application's style, handing out each standard icon it made once. Qt's pixmap cache keys
// the pictures it draws of an icon by that icon, and the styles make a new icon at every request,
// so each message box (its own icon, its OK button's) would leave its pictures in the cache for
// as long as the program runs.
class KeptIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable std::unordered_map<int, QIcon> m_icons;
};
