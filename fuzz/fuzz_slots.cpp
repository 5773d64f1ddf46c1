// The save-slot parser: any text is either a whole snapshot or refused with a reason, and a snapshot it
// accepts reads back the same after the game writes it again.
#include "persistence/SaveFormat.h"
#include "support/Fuzz.h"

using dice::SaveFormat;
using dice::fuzz::Require;

template <class Records, class Parse, class Format>
void RoundTrip(std::string_view text, Parse parse, Format format) {
    std::string damage;
    const std::optional<Records> records = parse(text, damage);
    Require(records.has_value() == damage.empty(), "a refused slot says why, an accepted one does not");
    if (!records) return;
    std::string again;
    const std::optional<Records> reread = parse(format(*records), again);
    Require(reread && *reread == *records, "an accepted slot reads back the same after it is written");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = dice::fuzz::Text(data, size);
    RoundTrip<std::vector<dice::TileInfo>>(text, SaveFormat::ParseBoard, SaveFormat::FormatBoard);
    RoundTrip<std::vector<dice::DiceInfo>>(text, SaveFormat::ParsePlayDice, SaveFormat::FormatPlayDice);
    RoundTrip<std::vector<dice::ScoreInfo>>(text, SaveFormat::ParseScore, [](const auto& scores) {
        return SaveFormat::FormatScore(scores.front());
    });
    return 0;
}
