// The variants of the valuation modules point at their id and long caption,
// which the modules build per decree at start-up. TVariantTexts keeps such a
// pair, and KeepVariant the variant itself, for the whole run.
#pragma once

#include <memory>
#include <string>

class TKaMVariant;

struct TVariantTexts {
    std::string id;
    std::string longCaption;
};

// A new pair of texts that lives as long as the program; fill it before the
// variant takes pointers to it, and change it no more afterwards.
TVariantTexts& KeptVariantTexts();
// Keeps the variant for the whole run and answers it.
TKaMVariant* KeepVariant(std::unique_ptr<TKaMVariant> variant);
