#include "market/StoreRating.h"

#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "platform/AssetPath.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

const RatingWeights& StoreRating::weights() {
    static const RatingWeights loaded = [] {
        RatingWeights w;
        const std::string path = AssetPath::file("market.json").string();
        std::ifstream in(path);
        if (!in) {
            Log::error("The market rules '" + path + "' cannot be opened; the built-in weights are used");
            return w;
        }
        std::stringstream text;
        text << in.rdbuf();
        const Json root = Json::parse(text.str(), nullptr, false);
        RatingWeights read;
        if (root.is_discarded() || !root.is_object() || !root.contains("rating") ||
            !FieldJson<RatingWeights>::read(root["rating"], read) || !(read.patienceSeconds > 0.0f)) {
            Log::error("The market rules '" + path +
                       "' have no usable \"rating\"; the built-in weights are used");
            return w;
        }
        return read;
    }();
    return loaded;
}

float StoreRating::change(const StoreVisit& visit, const RatingWeights& w) {
    float delta = 0.0f;
    if (visit.worstRatio > 0.0f)
        delta += std::clamp((1.0f - visit.worstRatio) * w.perPriceRatio, -w.priceLimit, w.priceLimit);
    if (visit.goodsTaken > 0)
        delta += w.servedBonus;
    else
        delta -= w.emptyHanded;
    if (visit.queueSeconds > w.patienceSeconds)
        delta -= w.longWait * std::min(1.0f, (visit.queueSeconds - w.patienceSeconds) / w.patienceSeconds);
    return delta;
}

float StoreRating::rating() {
    const Prefs* prefs = _GamePrefs::store();
    const float stars = prefs ? prefs->getFloat(SavedKeys::StoreRating, kStart) : kStart;
    return std::isfinite(stars) ? std::clamp(stars, 0.0f, kMost) : kStart;
}

void StoreRating::setRating(float stars) {
    if (Prefs* prefs = _GamePrefs::store())
        prefs->setFloat(SavedKeys::StoreRating,
                        std::isfinite(stars) ? std::clamp(stars, 0.0f, kMost) : kStart);
}

void StoreRating::recordVisit(const StoreVisit& visit) {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    setRating(rating() + change(visit, weights()));
    if (visit.refusedPrice && visit.goodsTaken == 0)
        prefs->setInt(SavedKeys::DayLostToPrice, prefs->getInt(SavedKeys::DayLostToPrice, 0) + 1);
}

int32_t StoreRating::lostToPriceToday() {
    const Prefs* prefs = _GamePrefs::store();
    return prefs ? prefs->getInt(SavedKeys::DayLostToPrice, 0) : 0;
}

void StoreRating::startNewDay() {
    if (Prefs* prefs = _GamePrefs::store()) prefs->setInt(SavedKeys::DayLostToPrice, 0);
}

float StoreRating::footfallDelay(float seconds, float stars, float fastest, float slowest) {
    if (!std::isfinite(stars) || stars == kStart) return seconds; // exactly the scene's pause at 3
    stars = std::clamp(stars, 0.0f, kMost);
    const float factor = stars > kStart ? 1.0f + (fastest - 1.0f) * (stars - kStart) / (kMost - kStart)
                                        : 1.0f + (slowest - 1.0f) * (kStart - stars) / kStart;
    return seconds * factor;
}
