// UI rich-text markup.

#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSetup.h"
#include "platform/ui/RichText.h"

// The same text goes through all three readers, so each also meets input shaped for the others; an
// escaping exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    auto text = fuzzsupport::AsText(data, size);
    (void)platform::RichText::Parse(text, platform::TextStyle{});
    (void)platform::RichText::StripTags(text);
    (void)platform::RichText::ParseColor(text);
    return 0;
}
