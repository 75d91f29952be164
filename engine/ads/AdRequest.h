#pragma once
// The targeting settings sent with every ad load, made with AdRequest::Builder. A request is a
// plain value: it is copied into each load and can be read back in full.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

/// Gender of the player as the game reports it.
enum class Gender { Unknown, Male, Female };

/// A calendar date (month 1-12, day 1-31).
struct AdDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const AdDate&, const AdDate&) = default;
};

class AdRequest {
public:
    /// Device id that marks every simulator as a test device.
    static constexpr std::string_view TestDeviceSimulator = "SIMULATOR";

    /// Collects settings and makes requests from them.
    class Builder;

    /// Test device ids in the order they were added.
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    bool isTestDevice(std::string_view deviceId) const;
    /// Keywords in the order they were added.
    const std::vector<std::string>& keywords() const { return keywords_; }
    /// Unknown unless the builder set it.
    Gender gender() const { return gender_; }
    /// Empty unless the builder set it.
    const std::optional<AdDate>& birthday() const { return birthday_; }
    /// Empty when the app did not say; true for child-directed treatment.
    const std::optional<bool>& childDirectedTreatment() const { return childDirected_; }
    /// Extra key/value pairs, sorted by key.
    const std::map<std::string, std::string>& extras() const { return extras_; }
    /// Value of one extra; empty when the key is absent.
    std::string extra(std::string_view key) const;

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    std::optional<AdDate> birthday_;
    std::optional<bool> childDirected_;
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
public:
    /// Marks a device id as a test device; empty ids and repeats are ignored.
    Builder& addTestDevice(std::string_view deviceId);
    /// Adds a targeting keyword; empty keywords and repeats are ignored.
    Builder& addKeyword(std::string_view keyword);
    Builder& setGender(Gender gender);
    /// Sets the birthday; an impossible date is logged and ignored.
    Builder& setBirthday(AdDate birthday);
    /// Says whether the app's content is to be treated as directed at children.
    Builder& tagForChildDirectedTreatment(bool childDirected);
    /// Adds a free-form key/value pair; a repeated key keeps the last value, an empty key is ignored.
    Builder& addExtra(std::string_view key, std::string_view value);
    /// A request with every setting given so far (the builder can go on being used).
    AdRequest build() const;

private:
    AdRequest request_;
};

}  // namespace engine::ads
