/*
 * Formats numbers and time spans straight into a Text component's own string, and has Report log
 * the refused format with the object's name.
 */
#include "engine/ui/TextFormat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

namespace {
void Report(Text& t, std::string_view format) {
    Log::Error("Text '{}': bad format \"{}\"", t.gameObject().Name(), format);
}
}  // namespace

void TextFormat::SetTimeSpan(Text& t, std::chrono::nanoseconds span, std::string_view format) {
    if (!TimeSpan(span, format, t.text)) Report(t, format);
}
void TextFormat::SetNumber(Text& t, double value, std::string_view format) {
    if (!Number(value, format, t.text)) Report(t, format);
}
// Passes the float on unwidened: as a double, 0.1f would carry the extra digits of 0.10000000149.
void TextFormat::SetNumber(Text& t, float value, std::string_view format) {
    if (!Number(value, format, t.text)) Report(t, format);
}
void TextFormat::SetNumber(Text& t, int64_t value, std::string_view format) {
    if (!Number(value, format, t.text)) Report(t, format);
}

}  // namespace eng::ui
