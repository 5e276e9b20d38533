// Viewer addresses: the host as configured, the identifier percent-encoded.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/ViewerLink.h"

namespace {

TEST(ViewerLink, AddressesOfTheViewer)
{
    // The identifier's reserved characters are escaped so that they cannot start another parameter
    // or a fragment, and "ž" goes out as its two UTF-8 bytes. A host may carry a port, but one
    // that is empty, blank, or holds a path, query or user part gives an empty address.
    const struct {
        const char* host;
        const char* id;
        std::string address;
    } cases[] = {
        {"nahlizenidokn.example.cz", "1234567",
         "https://nahlizenidokn.example.cz/ZobrazObjekt.aspx?typ=parcela&id=1234567"},
        {"viewer.example.cz:8443", "12", "https://viewer.example.cz:8443/ZobrazObjekt.aspx?typ=parcela&id=12"},
        {"viewer.example.cz", "12+3&typ=x#y", "https://viewer.example.cz/ZobrazObjekt.aspx?typ=parcela&id=12%2B3%26typ%3Dx%23y"},
        {"viewer.example.cz", "a b/ž", "https://viewer.example.cz/ZobrazObjekt.aspx?typ=parcela&id=a%20b%2F%C5%BE"},
        {"", "12", ""},
        {"  ", "12", ""},
        {"evil.example.cz/x?y", "12", ""},
        {"user@viewer.example.cz", "12", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(ViewerPageAddress(c.host, "/ZobrazObjekt.aspx", "parcela", c.id).c_str()), c.address)
            << c.host << " " << c.id;
}

}  // namespace
