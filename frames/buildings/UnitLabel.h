// A label for the unit texts of the statutory tables, which carry rich-text
// superscripts ("m{\super 3} obestavěného prostoru"): the superscripts are
// drawn raised and smaller, never as their codes.
#pragma once

#include <string>
#include <vector>

#include "Kalix/controls/KaLabel.h"

class TUnitLabel : public TKaLabel {
public:
    explicit TUnitLabel(TComponent* AOwner);

    struct Segment {
        AnsiString text;
        bool raised = false;
    };
    // Sets the unit text as the table holds it; none empties the label.
    void SetUnitText(const char* rtf);
    const std::vector<Segment>& Segments() const { return FSegments; }
    // The unit's text without its codes ("m3 obestavěného prostoru").
    AnsiString PlainText() const;

    // Splits a text into plain and raised runs: "{\super x}" is raised,
    // any other group or control word is dropped, "\{", "\}" and "\\" stand
    // for their characters.
    static std::vector<Segment> Parse(const char* rtf);

protected:
    void DrawLabel(HDC DC, const TRect& Rect) override;

private:
    std::vector<Segment> FSegments;
};
