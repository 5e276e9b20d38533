// The program set up for the fake e-filing service on 127.0.0.1: the
// service with its test CA trusted through the system configuration, a
// signing certificate in a PKCS#12 file named by the options, the passphrase
// question answered (and counted), the logs off, and the register in the
// folder's "data". The options it changes are put back at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bank/pages/EFilingCommand.h"
#include "bank/services/Podatelna.h"
#include "platform/win/Codepage.h"
#include "shell/OptionGroupGuard.h"
#include "shell/Options.h"
#include "tests/bank/services/FakeDorvena.h"
#include "tests/bank/services/SignerPki.h"
#include "tests/starter/TestSystemConfig.h"
#include "support/ScopedHook.h"

struct FakeDorvenaProgram {
    explicit FakeDorvenaProgram(const std::filesystem::path& folder)
        : dir(folder),
          pki(std::make_unique<loopback::TestPki>(folder.string())),
          signer(std::make_unique<SignerPki>(folder, "heslo")),
          service(std::make_unique<fakedorvena::FakeDorvena>(*pki, kNamespace, signer->caFile))
    {
        TrustCa(pki->CaFile());
        TKaDataObject* q = GetOptionGroup(OG_QUORVIA);
        q->SetString("Host", TKaString(("127.0.0.1:" + std::to_string(service->Port())).c_str()));
        q->SetString("Certificate", TKaString(Utf8ToCp1250(signer->p12).c_str()));
        GetOptionGroup(OG_PROGRAM)->SetBool("Enable ELOG", false);
        modalRunner = vestora_test::ScopedHook(TFEFilingPassphrase::ModalRunner, [this](TFEFilingPassphrase* w) {
            ++asked;
            w->Heslo->Type("heslo");
            return static_cast<int>(mrOk);
        });
        std::filesystem::create_directories(folder / "data");
        efiling::Podatelna().SetFolders((folder / "data").string() + "/", "");
        efiling::Podatelna().LoadRegisterAtStart();
    }
    ~FakeDorvenaProgram()
    {
        modalRunner.Restore();
        std::string error;
        efiling::Podatelna().LoadRegisterBytes({}, error);
        config.reset();
        service.reset();
    }
    // The service's certificates are trusted when they come from this CA.
    void TrustCa(const std::string& ca)
    {
        config.reset();
        config = std::make_unique<TestSystemConfig>((dir / "etc").string(),
                                                    "[Software\\TARNEL-KVD\\Vestora\\Dorvena]\nCA=" + ca + "\n");
    }
    // The operations the service was asked for, in order.
    std::vector<std::string> Operations()
    {
        std::vector<std::string> ops;
        for (const auto& x : service->Exchanges())
            ops.push_back(x.operation);
        return ops;
    }
    static constexpr const char* kNamespace = "http://www.dorvena.cz/soap/";

    std::filesystem::path dir;
    shelltest::OptionGroupGuard quorvia{OG_QUORVIA};
    shelltest::OptionGroupGuard program{OG_PROGRAM};
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<SignerPki> signer;
    std::unique_ptr<fakedorvena::FakeDorvena> service;
    std::unique_ptr<TestSystemConfig> config;
    int asked = 0;
    vestora_test::ScopedHook modalRunner;
};
