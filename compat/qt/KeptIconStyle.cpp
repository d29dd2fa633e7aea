#include "KeptIconStyle.h"

QIcon KeptIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                  const QWidget* widget) const {
    // An option may ask for another look (a direction, a state); only the plain request is kept.
    if (option != nullptr)
        return QProxyStyle::standardIcon(which, option, widget);
    auto kept = m_icons.find(which);
    if (kept == m_icons.end())
        kept = m_icons.emplace(which, QProxyStyle::standardIcon(which, nullptr, widget)).first;
    return kept->second;
}
