#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Services/StoreProductViewController.h"

// Optional reports of the rating prompt; nothing in the game sets one. Only the decline, rate
// and remind reports are ever sent.
class RatePrompterDelegate {
public:
    virtual ~RatePrompterDelegate() = default;
    virtual void ratePrompterDidDisplayAlert() {}
    virtual void ratePrompterDidDeclineToRate() {}
    virtual void ratePrompterDidOptToRate() {}
    virtual void ratePrompterDidOptToRemindLater() {}
    virtual void ratePrompterWillPresentModalView() {}
    virtual void ratePrompterDidDismissModalView() {}
};

// Asks the player, now and then, to rate the game: uses are counted at each return to the
// foreground, and once the game has been in use 10 days and 10 uses, while online and neither
// declined nor rated, an alert offers rate, remind me later (again a day later) or no thanks.
// Rating makes the system's review request once; later it opens the store's review page.
// Times are seconds since 1 January 2001 (fnd::Clock), a day 86400 seconds.
class RatePrompter : public svc::StoreProductViewControllerDelegate {
public:
    static constexpr const char* kCurrentVersion = "kRatePrompterCurrentVersion";
    static constexpr const char* kFirstUseDate = "kRatePrompterFirstUseDate";
    static constexpr const char* kUseCount = "kRatePrompterUseCount";
    static constexpr const char* kDeclinedToRate = "kRatePrompterDeclinedToRate";
    static constexpr const char* kRatedCurrentVersion = "kRatePrompterRatedCurrentVersion";
    static constexpr const char* kRatedAppWithNativeRating = "kRatePrompterRatedAppWithNativeRating";
    static constexpr const char* kReminderRequestDate = "kRatePrompterReminderRequestDate";
    static constexpr const char* notificationUserRateApp = "notificationUserRateApp";
    static constexpr const char* kStringsTable = "RatePrompterLocalizable";

    // Process-wide settings.
    static std::string appId;  // the store identifier; "0" until the launch sets it
    static double promptAfterDays;
    static int promptAfterUses;
    static double remindAfterDays;
    static bool debugMode;
    static bool offerRemindButton;
    static bool useSystemReview;
    static std::weak_ptr<RatePrompterDelegate> delegate;

    // Made on first use (which tracks the first use of this version) and kept.
    static RatePrompter& shared();
    static void resetShared();  // tests (the localization bundle is chosen again too)

    RatePrompter();

    // Counts a use and, when allowed and the conditions hold, shows the alert on the main queue.
    static void appEnteredForeground(bool canPrompt);
    // Marks the version rated and sends the player to rate: the system's review request the
    // first time, the store's review page after that.
    static void rateApp();
    static bool connectedToNetwork();

    void incrementUseAndRate(bool canPrompt);
    void showRatingAlert(bool remindButton);
    void alertButtonTapped(size_t index, size_t declineIndex);
    bool ratingConditionsHaveBeenMet() const;

    std::string appName();
    std::string title();
    std::string message();
    std::string rateButtonTitle();
    // The strings table's text for the key in the localization bundle (the key itself when it
    // has none), with each "%@" replaced by the application's name, inserted literally.
    std::string localizedText(const std::string& key);
    // Where the texts are looked up, chosen once: the main bundle's resource bundle
    // "RatePrompter" when it has one, else the main bundle (the game ships none).
    static const fnd::Bundle& localizationBundle();
    // The review page: https://<store host>/app/id<appId>?action=write-review.
    static std::string reviewURL();

    // The store page of the path for systems without a review link, which no supported system
    // takes: it is dismissed when the player is done with it.
    void productViewControllerDidFinish(svc::StoreProductViewController& controller) override;

    bool openInAppStore = false;

private:
    std::optional<std::string> _RATEPROMPTER_APP_NAME;
};
