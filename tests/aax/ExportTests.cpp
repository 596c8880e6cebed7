/*
 * Calls each entry point the module exports, resolved by name from AaxModule::get, and checks the
 * result codes. Startup and shutdown succeed, the version call writes sdkVersion, and the register
 * and factory calls report unimplemented.
 */
#include "AaxModule.h"

#include <gtest/gtest.h>

using namespace zelvor::aax;

TEST (AaxExports, AllSevenEntryPointsAnswer)
{
    const auto& module = AaxModule::get();

    EXPECT_EQ (module.symbol<exports::Startup> ("ACFStartup")(), result::ok);

    std::uint64_t version = 0;
    EXPECT_EQ (module.symbol<exports::GetSdkVersion> ("ACFGetSDKVersion") (&version), result::ok);
    EXPECT_EQ (version, sdkVersion);
    EXPECT_EQ (module.symbol<exports::GetSdkVersion> ("ACFGetSDKVersion") (nullptr), result::nullObject);

    // Both out-pointers start non-null, so the checks that follow show that an unimplemented call
    // writes nullptr back.
    void* definition = &version;
    EXPECT_EQ (module.symbol<exports::RegisterComponent> ("ACFRegisterComponent") (0, &definition), result::unimplemented);
    EXPECT_EQ (definition, nullptr);
    EXPECT_EQ (module.symbol<exports::RegisterComponent> ("ACFRegisterComponent") (0, nullptr), result::nullObject);

    void* factory = &version;
    EXPECT_EQ (module.symbol<exports::GetClassFactory> ("ACFGetClassFactory") (0, &factory), result::unimplemented);
    EXPECT_EQ (factory, nullptr);
    EXPECT_EQ (module.symbol<exports::GetClassFactory> ("ACFGetClassFactory") (0, nullptr), result::nullObject);

    // RegisterPlugin is only resolved here, never called.
    EXPECT_NE (module.symbol<exports::RegisterPlugin> ("ACFRegisterPlugin"), nullptr);
    EXPECT_EQ (module.canUnloadNow(), result::ok);
    EXPECT_EQ (module.symbol<exports::Shutdown> ("ACFShutdown")(), result::ok);
}
