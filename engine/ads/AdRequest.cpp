/*
 * Builds and reads back ad-targeting values. The builder fills in a request of its own and refuses
 * bad input at the setters, so a finished request holds no empty or repeated device ids or
 * keywords and no impossible birthday. Building copies that request, so later setter calls leave
 * earlier results unchanged.
 */
#include "engine/ads/AdRequest.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::ads {
namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month is checked before it indexes the day table. For 29 February 2023 the limit is 28, so
// the date is refused; for 2024 it is 29.
bool isValidDate(const AdDate& d) {
    static constexpr int daysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    const int days = daysIn[d.month - 1] + (d.month == 2 && isLeapYear(d.year) ? 1 : 0);
    return d.day <= days;
}

// Searching the list keeps the order of insertion. Matching is exact, so ids that differ in case
// both stay.
void addUnique(std::vector<std::string>& list, std::string_view value) {
    if (value.empty()) return;
    if (std::find(list.begin(), list.end(), value) != list.end()) return;
    list.emplace_back(value);
}

}  // namespace

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string_view deviceId) {
    addUnique(request_.testDevices_, deviceId);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string_view keyword) {
    addUnique(request_.keywords_, keyword);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
    request_.gender_ = gender;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(AdDate birthday) {
    if (!isValidDate(birthday)) {
        Log::warning("ads: ignoring impossible birthday " + std::to_string(birthday.year) + "-" +
                     std::to_string(birthday.month) + "-" + std::to_string(birthday.day));
        // A valid birthday set earlier stays in place.
        return *this;
    }
    request_.birthday_ = birthday;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string_view key, std::string_view value) {
    if (key.empty()) return *this;
    request_.extras_[std::string(key)] = std::string(value);
    return *this;
}

AdRequest AdRequest::Builder::build() const { return request_; }

bool AdRequest::isTestDevice(std::string_view deviceId) const {
    return std::find(testDevices_.begin(), testDevices_.end(), deviceId) != testDevices_.end();
}

// A missing key and a key stored with an empty value give the same result.
std::string AdRequest::extra(std::string_view key) const {
    auto it = extras_.find(std::string(key));
    return it == extras_.end() ? std::string() : it->second;
}

}  // namespace engine::ads
