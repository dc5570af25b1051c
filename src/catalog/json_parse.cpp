/*
 * Parses UTF-8 JSON with jsoncpp's default reader settings; a parse error and a std::exception
 * thrown by jsoncpp both give false, and the error text is discarded.
 */
#include "catalog/json_parse.h"

#include <json/reader.h>

#include <exception>
#include <memory>
#include <string>

namespace catalog {

bool ParseJson(std::string_view utf8, Json::Value& root) {
    try {
        Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace catalog
