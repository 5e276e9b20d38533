/*
 * Stores texts and variants in function-local statics, built on first call, so that modules
 * registering during static initialisation find them ready in any order; nothing is removed from
 * them.
 */
#include "methods/VariantTexts.h"

#include <deque>

#include "model/Posudek.h"

namespace {

// Deques keep their elements in place as they grow.
std::deque<TVariantTexts>& Texts()
{
    static std::deque<TVariantTexts> texts;
    return texts;
}

std::deque<std::unique_ptr<TKaMVariant>>& Variants()
{
    static std::deque<std::unique_ptr<TKaMVariant>> variants;
    return variants;
}

}  // namespace

TVariantTexts& KeptVariantTexts()
{
    return Texts().emplace_back();
}

TKaMVariant* KeepVariant(std::unique_ptr<TKaMVariant> variant)
{
    return Variants().emplace_back(std::move(variant)).get();
}
