/*
 * Turns korvanta-rec's command line into RecOptions. ParseRecOptions takes the arguments one by
 * one, leaving those about the recording itself to ReadRecordingOption, and settles after the loop
 * whatever depends on several options together. LevelArgument reads the trigger level in either of
 * its forms. Values that do not fit end in a usage error, so the caller gets options that passed
 * these checks.
 */
#include "app/rec_options.h"

#include <cmath>
#include <cstdlib>

#include "app/companion_arguments.h"
#include "app/listen_address.h"
#include "rec/name_template.h"

namespace korvanta {
namespace {

constexpr const char* kUsage =
    "usage: korvanta-rec [--host ADDRESS:PORT] [options] DIRECTORY\n"
    "  --host [ADDRESS:]PORT  the rigctld-protocol server (default 127.0.0.1:4532)\n"
    "  --audio-device NAME  the ALSA capture device (default: default)\n"
    "  --rate HZ            sample rate (default: the device's, nearest 48000)\n"
    "  --channels N         1 or 2 (default 1)\n"
    "  --format F           flac (default), wav or rf64\n"
    "  --name TEMPLATE      file names (default {utc:%Y%m%dT%H%M%SZ}_{khz}kHz_{mode}_{station}.flac)\n"
    "  --trigger T          always (default), rf (the strength) or af (the audio level)\n"
    "  --open LEVEL         rf: dB over S9 or S-units (S7, S9+10; default S9-10 dB); af: dBFS (default -30)\n"
    "  --confirm N          readings in a row at or above --open to start (default 2)\n"
    "  --hang S             seconds below open - hysteresis before a take ends (default 3)\n"
    "  --hyst DB            hysteresis (default 3)\n"
    "  --pre-roll S         seconds kept before the trigger (default 5; 0 keeps none)\n"
    "  --min-length S       shorter takes are dropped (default 1)\n"
    "  --max-size SIZE      a new part past SIZE bytes (700M, 2G)\n"
    "  --max-length S       a new part past S seconds\n"
    "  --duration S         stop after S seconds\n"
    "  --poll MS            strength and frequency read every MS (default 500)\n"
    "  --schedule FILE      name the station from an EiBi schedule\n"
    "  --timers FILE        tune and record on schedule (see man korvanta-rec)\n"
    "  -d, --dir DIR        the panel's settings directory, for its memories (default: the panel's)\n"
    "  --list               list the timers' coming events and exit\n"
    "  -h, --help           this text\n"
    "  -V, --version        the version\n";

}  // namespace

// Returns nothing for a text that is not wholly a level, and leaves the message to the caller.
std::optional<double> LevelArgument(const std::string& text) {
  char* end = nullptr;
  if (text.size() >= 2 && (text[0] == 'S' || text[0] == 's')) {
    const long unit = std::strtol(text.c_str() + 1, &end, 10);
    if (end == text.c_str() + 1 || unit < 0 || unit > 9) return std::nullopt;
    // An S-unit is 6 dB and S9 is the zero point, so "S7" gives (7 - 9) * 6 = -12.
    if (*end == '\0') return (static_cast<double>(unit) - 9) * 6;
    // Only S9 can carry decibels on top: "S9+10" gives 10, while "S5+10" is refused.
    if (unit != 9 || *end != '+') return std::nullopt;
    const char* over = end + 1;
    const double db = std::strtod(over, &end);
    // The end pointer still at the start means no number followed the plus, as in "S9+".
    if (end == over || *end != '\0' || db < 0 || db > 100) return std::nullopt;
    return db;
  }
  const double value = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan", which the finite test refuses.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 200) return std::nullopt;
  return value;
}

RecOptions ParseRecOptions(int argc, char** argv) {
  CompanionArguments args("korvanta-rec", KORVANTA_VERSION, kUsage, argc, argv);
  RecOptions o;
  // The defaults the usage text gives, with the hang in milliseconds; the first, the opening
  // level, suits the rf trigger and is replaced below for af.
  o.trigger_settings = {-10, 2, 3000, 3};
  std::optional<double> open;
  while (const std::optional<std::string> next = args.Next()) {
    const std::string& arg = *next;
    if (arg == "--host") {
      const std::string text = args.Value();
      const std::optional<ListenAddress> host = ParseListenAddress(text);
      if (!host) args.UsageError("--host takes [ADDRESS:]PORT, not \"" + text + "\"");
      o.host = *host;
    } else if (ReadRecordingOption(args, arg, o)) {
    } else if (arg == "--trigger") {
      const std::string t = args.Value();
      if (t == "always") o.trigger = TriggerKind::kAlways;
      else if (t == "rf") o.trigger = TriggerKind::kRf;
      else if (t == "af") o.trigger = TriggerKind::kAf;
      else args.UsageError("--trigger is always, rf or af, not \"" + t + "\"");
    } else if (arg == "--open") {
      const std::string text = args.Value();
      // Kept apart from the settings until the loop ends, because the default level depends on
      // --trigger, which may come later on the line.
      open = LevelArgument(text);
      if (!open) args.UsageError("--open takes a level in dB or S-units (S7, S9+10), not \"" + text + "\"");
    } else if (arg == "--confirm") {
      o.trigger_settings.confirm = static_cast<int>(NumberArgument(args, arg, 1, 100));
    } else if (arg == "--hang") {
      // Multiplied before the cast, so fractions of a second survive: 2.5 becomes 2500 ms.
      o.trigger_settings.hang_ms = static_cast<std::int64_t>(NumberArgument(args, arg, 0, 3600) * 1000);
    } else if (arg == "--hyst") {
      o.trigger_settings.hysteresis = NumberArgument(args, arg, 0, 60);
    } else if (arg == "--duration") {
      o.duration_s = NumberArgument(args, arg, 0.1, 366 * 86400.0);
    } else if (arg == "--poll") {
      o.poll_ms = static_cast<std::int64_t>(NumberArgument(args, arg, 50, 60000));
    } else if (arg == "--schedule") {
      o.schedule = args.Value();
    } else if (arg == "-d" || arg == "--dir") {
      o.settings_dir = args.Value();
    } else if (arg == "--timers") {
      o.timers = args.Value();
    } else if (arg == "--list") {
      o.list = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      args.UsageError("unknown option " + arg);
    } else if (o.directory.empty()) {
      o.directory = arg;
    } else {
      args.UsageError("one DIRECTORY only, not also \"" + arg + "\"");
    }
  }
  // Listing the timers' events records nothing, so --list alone needs no DIRECTORY.
  if (o.directory.empty() && !o.list) args.UsageError("the DIRECTORY to record into is needed");
  // A level given by the user wins for any trigger; without one, af gets -30 dBFS, as -10 is meant
  // as dB over S9.
  if (open) {
    o.trigger_settings.open = *open;
  } else if (o.trigger == TriggerKind::kAf) {
    o.trigger_settings.open = -30;
  }
  if (o.name_template.empty()) o.name_template = std::string(rec::kDefaultTemplate);
  return o;
}

}  // namespace korvanta
