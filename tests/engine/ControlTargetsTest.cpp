/*
 * Checks how a Settings snapshot is turned into ControlTargets, one target field per case. A row
 * carries complete settings, a pointer to the field to read, the expected value and a tolerance;
 * the parameterized test maps the settings and compares that field alone. A last test reads two
 * default gains in decibels.
 */
#include "engine/ControlTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using clx::ControlTargets;
using clx::Settings;

// Starts from the default settings, so a row differs from them only in what its lambda changes.
// The parameter is a plain function pointer, so the lambda cannot capture anything.
Settings with (void (*change) (Settings&))
{
    Settings s;
    change (s);
    return s;
}

struct Case
{
    const char* name;
    Settings settings;
    // A pointer to member lets one test body read whichever target the row names.
    float ControlTargets::*field;
    double expected;
    // Zero demands exact equality. Values such as 0.35 have no exact float, and the float widened
    // to double misses the literal by a few billionths, so those rows need a small tolerance.
    double tolerance;
};

// Takes an amplitude ratio, hence the factor 20; a gain of 0 would give minus infinity.
double db (double gain) { return 20.0 * std::log10 (gain); }

// Limits are tested from both sides: input at -100 must give exactly 0, while -99.9 still gives
// 10^(-99.9 / 20), about 1.0116e-5. Mix 150 and honk 12 stop at 1.0 and 8.0. With drive at 0 the
// drive control must be the tiny 2^-41 and not zero, which its tolerance of 1e-18 is fine enough
// to tell apart.
const Case cases[] = {
    { "default_hp", {}, &ControlTargets::hpHz, 500.0, 0.0 },
    { "default_lp", {}, &ControlTargets::lpHz, 4000.0, 0.0 },
    { "default_peak", {}, &ControlTargets::peakHz, 2000.0, 0.0 },
    { "default_honk", {}, &ControlTargets::honkDb, 5.0, 0.0 },
    { "default_in_gain", {}, &ControlTargets::inGain, 1.0, 0.0 },
    { "default_out_gain", {}, &ControlTargets::outGain, 1.0, 0.0 },
    { "default_mix", {}, &ControlTargets::mixLevel, 1.0, 0.0 },
    { "default_bypass", {}, &ControlTargets::bypassLevel, 0.0, 0.0 },
    { "default_drive_control", {}, &ControlTargets::driveControl, 0.5990127, 1e-6 },
    { "default_drive_gain", {}, &ControlTargets::driveGain, 3.1261, 1e-4 },
    { "default_makeup", {}, &ControlTargets::makeup, 0.12442765, 1e-7 },
    { "default_slap_wet", {}, &ControlTargets::slapWet, 0.35, 1e-7 },
    { "default_slap_regen", {}, &ControlTargets::slapRegen, 0.19, 1e-7 },
    { "drive_0_makeup", with ([] (Settings& s) { s.drive = 0; }), &ControlTargets::makeup, 0.50118723, 1e-7 },
    { "drive_0_gain", with ([] (Settings& s) { s.drive = 0; }), &ControlTargets::driveGain, 1.0, 0.0 },
    { "drive_0_control", with ([] (Settings& s) { s.drive = 0; }), &ControlTargets::driveControl, std::ldexp (1.0, -41), 1e-18 },
    { "drive_100_control", with ([] (Settings& s) { s.drive = 100; }), &ControlTargets::driveControl, 0.8988490, 1e-6 },
    { "drive_100_makeup", with ([] (Settings& s) { s.drive = 100; }), &ControlTargets::makeup, 0.045685555, 1e-8 },
    { "input_minus_100_silences", with ([] (Settings& s) { s.input = -100; }), &ControlTargets::inGain, 0.0, 0.0 },
    { "input_minus_99_9_passes", with ([] (Settings& s) { s.input = -99.9f; }), &ControlTargets::inGain, 1.0116e-5, 1e-8 },
    { "output_plus_24", with ([] (Settings& s) { s.output = 24; }), &ControlTargets::outGain, 15.848932, 1e-5 },
    { "mix_clamped_high", with ([] (Settings& s) { s.mix = 150; }), &ControlTargets::mixLevel, 1.0, 0.0 },
    { "mix_clamped_low", with ([] (Settings& s) { s.mix = -5; }), &ControlTargets::mixLevel, 0.0, 0.0 },
    { "mix_half", with ([] (Settings& s) { s.mix = 50; }), &ControlTargets::mixLevel, 0.5, 0.0 },
    { "honk_clamped_high", with ([] (Settings& s) { s.honk = 12; }), &ControlTargets::honkDb, 8.0, 0.0 },
    { "honk_clamped_low", with ([] (Settings& s) { s.honk = -3; }), &ControlTargets::honkDb, 0.0, 0.0 },
    { "horn_0_hp", with ([] (Settings& s) { s.horn = 0; }), &ControlTargets::hpHz, 400.0, 0.0 },
    { "horn_100_lp", with ([] (Settings& s) { s.horn = 100; }), &ControlTargets::lpHz, 3000.0, 0.0 },
    { "horn_100_peak", with ([] (Settings& s) { s.horn = 100; }), &ControlTargets::peakHz, 1500.0, 0.0 },
    { "feedback_50_wet", with ([] (Settings& s) { s.feedback = 50; }), &ControlTargets::slapWet, 1.0, 0.0 },
    { "feedback_50_regen", with ([] (Settings& s) { s.feedback = 50; }), &ControlTargets::slapRegen, 0.95, 1e-7 },
    { "bypass_on", with ([] (Settings& s) { s.bypass = true; }), &ControlTargets::bypassLevel, 1.0, 0.0 },
};

class ControlTargetsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P (ControlTargetsTest, MapsTheSnapshot)
{
    const auto& c = GetParam();
    const auto targets = clx::controlTargetsFor (c.settings);
    EXPECT_NEAR (targets.*c.field, c.expected, c.tolerance);
}

// The row's name becomes the test's name, so a new row needs a unique one made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Targets, ControlTargetsTest, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ControlTargets, DefaultMakeupAndDriveGainInDecibels)
{
    const auto targets = clx::controlTargetsFor ({});
    EXPECT_NEAR (db (targets.makeup), -18.10, 0.005);
    // Stricter than the table's row for the same gain: 1e-4 on 3.1261 is about 0.0003 dB, some
    // thirty times this tolerance.
    EXPECT_NEAR (db (targets.driveGain), 9.9, 1e-5);
}

} // namespace
