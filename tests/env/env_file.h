/*
 * Shared fixture and sample data for the environment-file tests. During SetUp, EnvFile makes a
 * config subfolder in a temporary folder and points the platform's executable folder at that
 * folder. TearDown points it back at the empty text. Example() builds one fully filled entry, and
 * kExampleFile is the exact file expected when that entry alone is saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "env/env_entry.h"
#include "platform/module.h"
#include "testsupport/temp_dir.h"

namespace env::testing {

// A module folder with its config\ folder, so that config\env.json is ours.
class EnvFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // create_directory makes only this one level, so the TempDir folder must already exist.
        std::filesystem::create_directory(dir / "config");
        platform::SetExecutableFolderForTesting(testsupport::Utf8(dir.path()));
    }
    // Resetting the folder keeps this test's temporary folder from carrying over into the next
    // test.
    void TearDown() override { platform::SetExecutableFolderForTesting(""); }
    std::filesystem::path File() const { return dir / "config/env.json"; }
    testsupport::TempDir dir;
};

inline EnvEntry Example() {
    EnvEntry e;
    e.name = "环境1";
    e.vb = "Creo2.0";
    e.vs = "M110";
    e.bit = 64;
    e.epath = "D:\\PTC\\Creo 2.0\\Parametric\\bin\\parametric.exe";
    e.mpath = "D:\\PTC\\Creo 2.0\\M110\\";
    e.spath = "D:\\PTC\\Work\\";
    e.ppath = "D:\\PTC\\插件\\";
    // The entry is flagged current, so when it is saved alone, LoadCurrentEnvironment returns it.
    e.iscurr = 1;
    e.ipath = "D:\\PTC\\creo.ico";
    return e;
}

// The exact file of Example(), written by hand: GBK characters as themselves.
inline const std::string kExampleFile =
    "[\n"
    "\t{\n"
    "\t\t\"bit\" : 64,\n"
    "\t\t\"epath\" : \"D:\\\\PTC\\\\Creo 2.0\\\\Parametric\\\\bin\\\\parametric.exe\",\n"
    "\t\t\"ipath\" : \"D:\\\\PTC\\\\creo.ico\",\n"
    "\t\t\"iscurr\" : 1,\n"
    "\t\t\"mpath\" : \"D:\\\\PTC\\\\Creo 2.0\\\\M110\\\\\",\n"
    "\t\t\"name\" : \"环境1\",\n"
    "\t\t\"ppath\" : \"D:\\\\PTC\\\\插件\\\\\",\n"
    "\t\t\"spath\" : \"D:\\\\PTC\\\\Work\\\\\",\n"
    "\t\t\"sys\" : \"\",\n"
    "\t\t\"vb\" : \"Creo2.0\",\n"
    "\t\t\"vs\" : \"M110\"\n"
    "\t}\n"
    "]\n";

}  // namespace env::testing
