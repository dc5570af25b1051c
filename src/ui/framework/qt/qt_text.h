#pragma once

// Internal to the framework: the Qt boundary of texts. GBK inside, QString outside.

#include <QString>
#include <string>
#include <string_view>

namespace ui::framework {

QString ToQt(std::string_view gbk);
std::string FromQt(const QString& text);

// Byte offset in a GBK text <-> position in its QString.
int QtPositionOfByte(std::string_view gbk, int byteOffset);
int ByteOfQtPosition(const QString& text, int position);

}  // namespace ui::framework
