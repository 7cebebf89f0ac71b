#pragma once

#include "../expected_lines.h"

#include <QStringList>

// The expected lines as the Qt backend's tests compare them.
namespace expected::qt {

inline QStringList Lines(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

inline const QStringList button_1_1 = Lines(expected::button_1_1);
inline const QStringList button_1_2 = Lines(expected::button_1_2);
inline const QStringList button_1_3 = Lines(expected::button_1_3);
inline const QStringList button_1_4 = Lines(expected::button_1_4);

} // namespace expected::qt
