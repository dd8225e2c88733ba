/*
 * Builds the about box as a VSTGUI frame with no parent, holding three centred labels and a
 * credits view. The labels' text and the credits are filled only on the first call to window(),
 * which parses the credits string's marks into attributed runs. CAboutTeamView merges neighbouring
 * runs that share attributes and, at draw time, splits them at newlines into lines that it centres
 * one by one. runModal hands the frame's back buffer to the editor frame's modal window driver,
 * and the dialog counts as open until the driver returns.
 */
#include "AboutDialog.h"

#include <algorithm>

#include "Platform/gui/platform/ModalWindow.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/ProductSetting.h"

namespace {

using VSTGUI::CColor;
using VSTGUI::CRect;

// Sizes in pixels. LINE_GAP is added above the first credits line, below every line and once more
// at the end of the layout.
constexpr long WINDOW_WIDTH = 360;
constexpr long WINDOW_HEIGHT = 340;
constexpr long MARGIN = 20;
constexpr long LINE_GAP = 5;

const CColor WINDOW_COLOR = {236, 236, 236, 255};
const CColor TEAM_BACKGROUND = {255, 255, 255, 255};
const CColor TEAM_BORDER = {200, 200, 200, 255};
const CColor DETAIL_COLOR = {80, 80, 80, 255};
const CColor GREY = {128, 128, 128, 255};
const CColor BLACK = {0, 0, 0, 255};

// HEADING is for spans between "#" marks and PERSON for spans between "*" marks. PLAIN is for
// everything else, newlines included, and its size is also the smallest line height.
const AboutDialog::CTextAttributes HEADING = {"Helvetica", 10, VSTGUI::kNormalFace, GREY};
const AboutDialog::CTextAttributes PERSON = {"Helvetica", 12, VSTGUI::kBoldFace, BLACK};
const AboutDialog::CTextAttributes PLAIN = {"Helvetica", 12, VSTGUI::kNormalFace, BLACK};

const char* const VERSION_PREFIX = "Version ";
const char* const BITNESS = " | 64-bit";
const char* const COPYRIGHT = "\xC2\xA9 2024 Tesselforge. All rights reserved.";
// Headings between "#" marks, names between "*" marks, each name followed by the role.
const char* const CREDITS =
    "#Tesselforge#\n"
    "*Mara Lindqvist* Signal processing\n"
    "*Tobias Renn* User interface\n"
    "*Ilse Varga* Plug-in shell and hosts\n"
    "*Oskar Bech* Sound design and presets\n"
    "\n"
    "#Kestrelmark Audio#\n"
    "*Jonas Feld* Product management\n"
    "*Lea Hartmann* Customer support\n"
    "*Ruben Sallis* Marketing\n"
    "\n"
    "#Tesselforge products are distributed by Kestrelmark Audio#";

// Font names are compared as text, not as pointers, so equal names from different literals still
// merge into one run.
bool SameAttributes(const AboutDialog::CTextAttributes& a, const AboutDialog::CTextAttributes& b)
{
    return std::string(a.fontName) == b.fontName && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.color == b.color;
}

}  // namespace

// The credits: lines of attributed runs, each line centred.
class CAboutTeamView : public VSTGUI::CView
{
public:
    explicit CAboutTeamView(const CRect& size) : CView(size) {}

    void Append(const std::string& text, const AboutDialog::CTextAttributes& attributes)
    {
        // Appending "a" and then "b", both PLAIN, gives a single run "ab". Newlines merge the same
        // way, so one run may span several lines, and Layout splits them again.
        if (!runs.empty() && SameAttributes(runs.back().attributes, attributes))
            runs.back().text += text;
        else
            runs.push_back({text, attributes});
        setDirty();
    }
    const std::vector<AboutDialog::CTeamRun>& Runs() const { return runs; }

    void draw(VSTGUI::CDrawContext* context) override
    {
        context->setFillColor(TEAM_BACKGROUND);
        context->drawRect(size, VSTGUI::kDrawFilled);
        context->setFrameColor(TEAM_BORDER);
        context->drawRect(size, VSTGUI::kDrawStroked);
        // The same context measures and draws, so the widths used for centring are the ones
        // actually drawn.
        Layout(context, context);
        setDirty(false);
    }

private:
    struct CPiece
    {
        std::string text;
        const AboutDialog::CTextAttributes* attributes;
    };

    static void SelectFont(VSTGUI::CDrawContext* context, const AboutDialog::CTextAttributes& attributes)
    {
        // The context keeps its own reference until the next font.
        auto* font = new VSTGUI::CFontDesc(attributes.fontName, attributes.fontSize, attributes.fontStyle);
        context->setFont(font, 0, -1);
        font->forget();
    }

    // Breaks the runs into lines, then measures (and, given a context to draw on, draws) them.
    long Layout(VSTGUI::CDrawContext* measure, VSTGUI::CDrawContext* drawOn)
    {
        // Starts with one empty line so the first piece has a place. Each '\n' closes the current
        // line and opens the next: the run "x\ny" puts "x" on one line and "y" on the next.
        std::vector<std::vector<CPiece>> lines(1);
        for (const AboutDialog::CTeamRun& run : runs)
        {
            size_t start = 0;
            for (size_t end; (end = run.text.find('\n', start)) != std::string::npos; start = end + 1)
            {
                // Pieces point into the runs' attributes, so runs must not change while Layout
                // runs.
                lines.back().push_back({run.text.substr(start, end - start), &run.attributes});
                lines.emplace_back();
            }
            lines.back().push_back({run.text.substr(start), &run.attributes});
        }
        long y = size.top + LINE_GAP;
        for (const std::vector<CPiece>& line : lines)
        {
            // A line is as tall as its largest font, at least PLAIN's 12, plus LINE_GAP. An empty
            // line therefore still takes 12 + 5 = 17 pixels.
            long height = PLAIN.fontSize;
            long width = 0;
            for (const CPiece& piece : line)
            {
                height = std::max(height, piece.attributes->fontSize);
                SelectFont(measure, *piece.attributes);
                width += measure->getStringWidthUTF8(piece.text.c_str());
            }
            height += LINE_GAP;
            if (drawOn)
            {
                // Centring: a 200-pixel line in the 320-pixel-wide view starts at left + 60.
                long x = size.left + (size.width() - width) / 2;
                for (const CPiece& piece : line)
                {
                    SelectFont(drawOn, *piece.attributes);
                    const long w = drawOn->getStringWidthUTF8(piece.text.c_str());
                    drawOn->setFontColor(piece.attributes->color);
                    drawOn->drawStringUTF8(piece.text.c_str(), CRect(x, y, x + w, y + height), VSTGUI::kLeftText);
                    x += w;
                }
            }
            y += height;
        }
        // The total height used, including the top and bottom gaps. The result is the same whether
        // or not anything was drawn.
        return y + LINE_GAP - size.top;
    }

    std::vector<AboutDialog::CTeamRun> runs;
};

// Turns the host's wrapper format code into the suffix shown after the version. Codes not listed
// add nothing.
const char* WrapperFormatText(int wrapperFormat)
{
    switch (wrapperFormat)
    {
    case 21:
        return " | VST2";
    case 41:
        return " | AU";
    case 61:
        return " | AAX";
    case 81:
        return " | RTAS";
    default:
        return "";
    }
}

namespace {

// The label keeps its own hold on the font, so the local reference is dropped right after setFont.
VSTGUI::CTextLabel* MakeLabel(const CRect& rect, long size, long style, CColor color)
{
    auto* label = new VSTGUI::CTextLabel(rect, "", nullptr, VSTGUI::kNoFrame);
    VSTGUI::CFontDesc* font = new VSTGUI::CFontDesc("Helvetica", size, style);
    label->setFont(font);
    font->forget();
    label->setFontColor(color);
    label->setTransparency(true);
    label->setHoriAlign(VSTGUI::kCenterText);
    return label;
}

}  // namespace

// The label texts stay empty until windowDidLoad fills them.
AboutDialog::AboutDialog()
{
    // The window and its outlets: name, version, rights notice, then the credits below them.
    frame = new VSTGUI::CFrame(CRect(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT), nullptr, nullptr);
    frame->setBackgroundColor(WINDOW_COLOR);
    name = MakeLabel(CRect(MARGIN, 18, WINDOW_WIDTH - MARGIN, 44), 20, VSTGUI::kBoldFace, BLACK);
    version = MakeLabel(CRect(MARGIN, 48, WINDOW_WIDTH - MARGIN, 64), 11, VSTGUI::kNormalFace, DETAIL_COLOR);
    copyright = MakeLabel(CRect(MARGIN, 64, WINDOW_WIDTH - MARGIN, 80), 10, VSTGUI::kNormalFace, DETAIL_COLOR);
    // The credits view takes the rest of the window below the rights notice, from y 94 down to the
    // bottom margin.
    team = new CAboutTeamView(CRect(MARGIN, 94, WINDOW_WIDTH - MARGIN, WINDOW_HEIGHT - MARGIN));
    frame->addView(name);
    frame->addView(version);
    frame->addView(copyright);
    frame->addView(team);
}

AboutDialog::~AboutDialog()
{
    // Only the frame is deleted here; the four views were handed to it by addView.
    delete frame;
}

void AboutDialog::appendTeamString(const std::string& text, const CTextAttributes& attributes)
{
    team->Append(text, attributes);
}

const std::vector<AboutDialog::CTeamRun>& AboutDialog::GetTeam() const
{
    return team->Runs();
}

void AboutDialog::windowDidLoad()
{
    // Reads "Version " plus the product's version, then the format suffix (only when an effect is
    // set), then the bitness.
    std::string line = std::string(VERSION_PREFIX) + CurrentProduct().version;
    if (_pBaseEffect)
        line += WrapperFormatText(_pBaseEffect->GetWrapperFormat());
    line += BITNESS;
    version->setText(line.c_str());
    name->setText(CurrentProduct().name);
    copyright->setText(COPYRIGHT);

    // A span between two marks is one piece; every other character is a piece of its own. A mark
    // without its partner is an ordinary character.
    const std::string credits = CREDITS;
    // Walks the credits one step at a time. "*X* role\n" gives a PERSON run "X", then each
    // following character as PLAIN, and Append merges those characters back into one run.
    for (size_t i = 0; i < credits.size();)
    {
        const char c = credits[i];
        // Only a mark looks for a partner. For any other character, or for a mark with no partner,
        // close stays npos.
        const size_t close = (c == '#' || c == '*') ? credits.find(c, i + 1) : std::string::npos;
        if (close != std::string::npos)
        {
            appendTeamString(credits.substr(i + 1, close - i - 1), c == '#' ? HEADING : PERSON);
            // Moves past the closing mark, so the marks themselves are never shown.
            i = close + 1;
        }
        else
        {
            appendTeamString(std::string(1, c), PLAIN);
            ++i;
        }
    }
}

VSTGUI::CFrame* AboutDialog::window()
{
    // loaded is set before windowDidLoad, so the fill runs only once. The redraw puts the filled
    // texts into the back buffer.
    if (!loaded)
    {
        loaded = true;
        windowDidLoad();
        frame->redraw(nullptr);
    }
    return frame;
}

bool AboutDialog::runModal(VSTGUI::CFrame* editorFrame)
{
    // The window is loaded even with no editor frame, so the getters also work in a headless
    // editor.
    VSTGUI::CFrame* content = window();
    if (!editorFrame)
        return false;
    // open is cleared by windowWillClose whether or not the driver managed to show the window.
    open = true;
    const std::string title = std::string("About ") + CurrentProduct().name;
    const bool shown = editorFrame->getModalWindowDriver()->run(title.c_str(), content->getBackBuffer());
    windowWillClose();
    return shown;
}
