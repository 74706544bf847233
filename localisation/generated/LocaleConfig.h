#pragma once

#include "localisation/LocalLanguage.h"

#include <array>

namespace Languages::Generated {

/// The languages that have texts. Nothing reads these; Locale has the same languages built in.
struct LocaleConfig {
    static constexpr LocalLanguage DefaultLanguage = LocalLanguage::English;
    static constexpr std::array<LocalLanguage, 15> Supports{
        LocalLanguage::English,
        LocalLanguage::Portuguese,
        LocalLanguage::French,
        LocalLanguage::German,
        LocalLanguage::Russian,
        LocalLanguage::Indonesian,
        LocalLanguage::Japanese,
        LocalLanguage::Spanish,
        LocalLanguage::Korean,
        LocalLanguage::Vietnamese,
        LocalLanguage::Thai,
        LocalLanguage::Turkish,
        LocalLanguage::ChineseTraditional,
        LocalLanguage::Malay,
        LocalLanguage::Italian,
    };
};

} // namespace Languages::Generated
