#pragma once

#include <QString>

#include <array>
#include <optional>

namespace karven {

class Setting;

enum class ScaleModel { AclasPs1, CasErJr, CasSw1 };

// What the program knows of one scale model: the setting names the scale settings window writes,
// how often it is polled by default and where its answer to "$" holds the weight.
struct ScaleModelInfo
{
    ScaleModel model;
    const char* name;    // as the user knows it: "ACLAS PS1"
    const Setting* flag; // "1" makes the model active
    const Setting* port;
    const Setting* interval; // poll interval in milliseconds; empty or "0" means defaultIntervalMs
    const char* timerName;   // the sale screen's poll timer of this model
    int defaultIntervalMs;
    int weightFirst; // first character of the weight in the answer, counted from 1
    int weightLength;
};

const ScaleModelInfo& scaleModelInfo(ScaleModel model);

// A poll interval as stored: decimal digits only; empty or 0 stand for the model's default (a timer of 0 ms
// would never let the screen breathe). nullopt for anything else, or a number too big for a timer.
std::optional<int> scaleIntervalMs(const QString& text, int defaultMs);

// The scale the sale screen is to read, as the settings say when it is opened.
struct ScaleConfig
{
    std::optional<ScaleModel> model; // none: no scale is attached
    QString portName;                // as the system lists it ("ttyUSB0") or a full device path
    int intervalMs = 0;
    QString error; // the active model's interval is unreadable: no scale is set up

    bool isUsable() const { return model.has_value() && error.isEmpty(); }

    static ScaleConfig read();
};

} // namespace karven
