#pragma once
// A seat with a mirror folder of its own (qvxctl mirror writes it) and a
// second demo catalogue that stands for the catalogue out of reach: while
// the seat installs from the mirror, its proxy is that catalogue, which must
// see no request at all.
#include <json/writer.h>

#include "catalog/catalog_api.h"
#include "cli/seat.h"

namespace clitest {

class MirrorSeat : public Seat {
  protected:
    MirrorSeat() { fs::create_directories(dir / "module/config"); }

    std::string MirrorFolder() const { return WindowsFolder("mirror"); }
    fs::path MirrorHost() const { return dir / "mirror"; }

    // Points the seat at `catalogue` (as its proxy); `moreSettings` follow.
    void Reach(const catalogtest::DemoCatalog& catalogue) const {
        WriteHostFile(dir / "module/config/qvx.ini",
                      "[PROXY]\r\nADDR=127.0.0.1\r\nPORT=" + std::to_string(catalogue.port()) +
                          "\r\n" + moreSettings);
    }

    // Runs with the catalogue out of reach: every request would go to
    // `offline`, which the test expects to stay unasked.
    testsupport::ProgramResult RunOffline(std::vector<std::string> arguments) {
        Reach(offline);
        arguments.push_back("--mirror");
        arguments.push_back(MirrorFolder());
        testsupport::ProgramResult result = Run(arguments);
        Reach(server);
        return result;
    }

    testsupport::ProgramResult Mirror(std::vector<std::string> plugins) const {
        plugins.insert(plugins.begin(), {"mirror", MirrorFolder()});
        return Run(plugins);
    }

    // A search answer from before qvmeasure 1.2.0 came out: its record
    // names version 1.0.0 (attachment 11, as the sample data has it). Only
    // that record: the answer travels in a control request's query.
    std::string AnswerBeforeQvmeasure120() const {
        std::vector<Json::Value> objects;
        EXPECT_TRUE(
            catalog::CatalogApi::SearchObjects(catalog::Catalogue(), 64, "Creo7.0", objects));
        const catalogdemo::Instance* old = catalogdemo::FindInstance(101, "1.0.0", "Creo7.0", 64);
        Json::Value answer(Json::arrayValue);
        for (Json::Value object : objects) {
            if (object["plugin_id"].asString() != "101") continue;
            object["version_no"] = "1.0.0";
            object["instance_id"] = std::to_string(old->id);
            object["instance_protk"] = old->protk;
            object["attachment_id"] = "11";
            object.removeMember("plugin_sha256");
            answer.append(object);
        }
        Json::StreamWriterBuilder compact;
        compact["indentation"] = "";
        return Json::writeString(compact, answer);
    }

    bool Registered(const std::string& name) const {
        return Qvxreg().find("NAME " + name + "\r\n") != std::string::npos;
    }

    catalogtest::DemoCatalog offline;
    std::string moreSettings;  // of config\qvx.ini, after the proxy
};

}  // namespace clitest
