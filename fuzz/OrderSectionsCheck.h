// The order-sections check shared by the fuzz target and the order tests: with
// the cataloguing client's configuration files read from a folder, a record
// loaded and written, then loaded and written again, gives the same octets, so
// no field or subfield is moved on one load and moved again on the next.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/LoadWriteStability.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::order_check {

// The configuration files one text stands for, under every name the folder is read by.
inline constexpr const char* kConfigurationFiles[] = {"bibsup.cfg", "authsup.cfg", "holdsup.cfg"};

// Empty when the record, loaded with the order sections of `folder` and written,
// loads and writes again as the same octets; else where the two writes differ.
// A fresh record object reads the folder, as a run's object does before its
// first record.
inline std::string Check(const std::string& folder, std::string_view record) {
    Utf8MarcRecordClass r;
    r.FldOrderFolder(folder);
    return stability::WrittenTwice(r, record, nullptr, "order sections of " + folder);
}

// The whole check on one fuzz input: its first two octets give the length of
// the configuration text (low octet first), written into `folder` under each
// file name; the rest is the record.
inline std::string CheckInput(std::string_view input, const std::string& folder) {
    if (input.size() < 2) return {};
    const std::size_t declared =
        static_cast<unsigned char>(input[0]) | (static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8);
    const std::string_view rest = input.substr(2);
    const std::string_view configuration = rest.substr(0, declared);
    for (const char* name : kConfigurationFiles) {
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << configuration;
    }
    return Check(folder, rest.substr(configuration.size()));
}

}  // namespace quillmark::order_check
