// A document with what it takes from the application (its context, system data, recovery log
// and header host), set up in a temporary folder with a configuration folder of its own, for the
// tests of the document and of what it saves.
#pragma once

#include <memory>

#include "TempDir.h"
#include "app/core/ApplyNcHeaderDirectives.h"
#include "app/core/CNcLog.h"
#include "app/core/CTessmarkDoc.h"
#include "nc/NcAppContext.h"
#include "nc/machine/CSystemData.h"
#include "platform/ScriptedPrompt.h"

namespace test {

struct DocOnAFolder {
    TempDir tmp;
    platform::ScriptedPrompt prompt;
    NcAppContext ctx;
    std::unique_ptr<CSystemData> sd;
    CNcLog log;
    NcHeaderHost header;
    std::unique_ptr<CTessmarkDoc> doc;

    // The services a document takes, without a backup on save; more may be set before Make.
    CTessmarkDoc::Services Services() {
        ctx.ConfigFolder = tmp.path() / "config";
        ctx.IniPath = ctx.ConfigFolder / "MV_System.ini";
        ctx.Prompt = &prompt;
        std::filesystem::create_directories(ctx.ConfigFolder);
        sd = std::make_unique<CSystemData>(&ctx);
        sd->CreateBackupFile = 0;
        header.Ctx = &ctx;
        header.SystemData = sd.get();
        log.Init(ctx.IniPath, CNcLog::DefaultLogFolder(ctx.ConfigFolder));
        CTessmarkDoc::Services s;
        s.Ctx = &ctx;
        s.SystemData = sd.get();
        s.NcLog = &log;
        s.Header = &header;
        return s;
    }
};

}  // namespace test
