#pragma once

#include "editor/LookAndFeel.h"
#include "editor/Motion.h"
#include "editor/TextItem.h"
#include "editor/qornotices/Overlay.h"
#include "editor/widgets/DotMeter.h"
#include "editor/widgets/Key.h"
#include "editor/widgets/KitKnob.h"
#include "editor/widgets/PowerKey.h"
#include "editor/widgets/PresetWell.h"
#include "processor/Identity.h"
#include "processor/PluginProcessor.h"
#include "update/UpdateChecker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace clx
{
// Centre x of the mix, input and output knobs on the canvas.
inline constexpr float kFootX[3] { 296.0f, 372.0f, 444.0f };

// The plug-in window: every widget on a 960 x 600 logical canvas that is scaled as a whole.
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    // Paints everything that is not a widget: header, scene and footer.
    class Canvas : public juce::Component
    {
    public:
        explicit Canvas (Editor& ownerEditor);

        void paint (juce::Graphics& g) override;

        Editor& owner;
        juce::Image scene1x, scene2x, wordmarkImage;
        juce::Image bodyCropImage;
        float bodyCropScale = 0.0f;

    private:
        void paintBody (juce::Graphics& g);
        void paintHeader (juce::Graphics& g);
        void paintFooter (juce::Graphics& g);
    };

    // The dimmed card that shows a failed preset file operation or the About text.
    class Notice : public juce::Component
    {
    public:
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

        juce::String heading, bodyText;
    };

    // A region of the canvas taken by a control or artwork.
    struct Obstacle
    {
        juce::Rectangle<float> bounds;
        bool round = false;
        juce::String name;
    };

    // How the header title fits left of the header keys.
    struct TitleFit
    {
        float size = 12.0f;
        bool withSubtitle = false;
    };

    static inline const float kSizes[] { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };

    explicit Editor (ClamorexProcessor& processor);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;

    // Window scale and its settings file.
    void setWindowScale (float scale);
    bool sizeFits (float scale) const;
    static float savedScale();
    static juce::File settingsFile();
    static juce::File& settingsFileOverride();
    juce::PropertiesFile& settings();

    // Refresh loop.
    void refresh();
    void updateMotion (float outLevel, float inLevel, double dt);
    void chooseRate();
    void togglePower();

    // Menus, preset choosers and the notice card.
    void showMenu (juce::PopupMenu menu, juce::Component& target);
    juce::PopupMenu mainMenu();
    juce::PopupMenu presetMenu();
    juce::PopupMenu sizeMenu();
    juce::PopupMenu settingsMenu();
    static juce::PopupMenu helpMenu();
    void openSavePreset();
    void openLoadPreset();
    void showNotice (const juce::String& heading, const juce::String& text);
    // What the choosers do with the file picked; an empty file is a cancelled dialog.
    void savePresetTo (const juce::File& file);
    void loadPresetFrom (const juce::File& file);

    static TitleFit headerTitle();

    // Inspection: what the window draws and where, in canvas pixels.
    std::vector<ui::TextItem> textItems() const;
    std::vector<Obstacle> obstacles() const;
    std::vector<juce::Component*> interactiveControls();
    ui::KitKnob* slider (const juce::String& id);
    ui::KitKnob* knob (const juce::String& id);
    ui::KitKnob* footKnob (const juce::String& id);
    float physicalScale() const;

    // Seconds on the refresh loop's clock; tests may replace it.
    using Clock = double (*)();
    static double highResolutionSeconds();

    std::function<void (int flags, const juce::String& patterns, const juce::File& initial)> chooserHook;
    ClamorexProcessor& processorRef;
    ui::LookAndFeel editorLook;
    Canvas logicalCanvas;
    ui::Key menuKey { ui::Icon::menu }, saveKey { ui::Icon::save }, prevKey { ui::Icon::prev },
        nextKey { ui::Icon::next };
    ui::PresetWell presetWell;
    ui::Key slotAKey { juce::String ("A") }, slotBKey { juce::String ("B") }, copyKey { juce::String ("A>B") };
    ui::Key undoKey { ui::Icon::undo }, redoKey { ui::Icon::redo }, settingsKey { ui::Icon::settings },
        helpKey { ui::Icon::help };
    std::unique_ptr<ui::KitKnob> hornKnob, honkKnob, driveKnob, feedbackKnob, mixKnob, inputKnob, outputKnob;
    std::array<juce::String, 3> footTexts;
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> attachments;
    ui::DotMeter inMeter { "IN" }, outMeter { "OUT" };
    ui::PowerKey powerKey;
    ui::MotionStage motionStage;
    ui::LogoBadge logoBadge;
    qornotices::Overlay noticesOverlay;
    Notice noticeCard;
    juce::TooltipWindow tooltips { this, 600 };
    std::unique_ptr<juce::FileChooser> chooser;
    quorvane::update::UpdateChecker updateChecker { kProductId, kVersion, *this, &editorLook };
    std::unique_ptr<juce::PropertiesFile> settingsStore;
    double lastTickSeconds = 0.0, silentSeconds = 0.0, sinceKickSeconds = 10.0;
    float glowEnvelope = 0.0f, logoLight = 0.0f, kickLevel = 0.0f;
    int rateHz = 0;
    bool isBuilt = false;
    juce::String honkSubText;
    Clock clock = &highResolutionSeconds;

private:
    std::unique_ptr<ui::KitKnob> makeKnob (const char* id, dialcraft::KnobSize sizeClass);
    std::unique_ptr<ui::KitKnob> makeFootKnob (const char* id, int index, bool bipolar);
    void bindKnob (ui::KitKnob& knob, const char* id);
    static void placeKnob (ui::KitKnob& knob, dialcraft::KnobSize sizeClass, juce::Point<float> centre,
                           float diameter);
    void addScene();
    void addHeaderKeys();
    void wireHeaderKeys();
    void addFooter();
    void addNoticeLayers();
    float fittingScale (float scale) const;
    float bypassValue() const;
    void showAbout();
    void launchChooser (const juce::String& title, const juce::File& initial, const juce::String& patterns, int flags,
                        void (Editor::*onChosen) (const juce::File&));

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace clx
