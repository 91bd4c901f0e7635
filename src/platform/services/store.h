#pragma once
// The app store as the coin shop needs it: the price of a product, buying one,
// the purchases the store still holds for us, and acknowledging a purchase once
// its coins are safely stored. A real store delivers a purchase again until it
// is acknowledged, so a game killed between paying and crediting loses nothing;
// the game credits first and acknowledges after, and remembers what it credited
// so a delivery that comes again is not paid twice.
//
// This machine has no store SDK: the desktop provider refuses every purchase
// with a clear message, and the test provider completes purchases at once so
// the crediting path can be exercised.
#include <functional>
#include <string>
#include <vector>

namespace sv {

// A product of the store, as the shop lists it.
struct StoreProduct {
    std::string id;     // the store's product identifier
    std::string price;  // the price as the store shows it ("$0.99"); set by the catalogue
};

// A completed purchase the store has delivered.
struct StorePurchase {
    std::string productId;
    std::string transactionId;  // unique per purchase
};

// The answer to a purchase request.
struct StoreResult {
    bool ok = false;
    StorePurchase purchase;  // when ok
    std::string error;       // when not ok: a sentence for the player
};

class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    // Sets the products and their list prices (from the game's data).
    virtual void setCatalogue(std::vector<StoreProduct> products) { catalogue_ = std::move(products); }
    // The price shown for a product ("" for an unknown one).
    virtual std::string priceOf(const std::string& productId) const;
    // Buys a product; `done` is called once with the outcome (possibly at once).
    virtual void purchase(const std::string& productId, std::function<void(const StoreResult&)> done) = 0;
    // Completed purchases not acknowledged yet (delivered again at every start).
    virtual void pendingPurchases(std::vector<StorePurchase>& out) const = 0;
    // Tells the store a purchase has been credited; it is not delivered again.
    virtual void acknowledge(const std::string& transactionId) = 0;
    // Whether purchases can be made at all here (false: the shop shows its packs as not for sale).
    virtual bool available() const { return true; }

protected:
    std::vector<StoreProduct> catalogue_;
};

// The desktop: no store; every purchase is refused and nothing changes.
class DesktopStoreProvider : public StoreProvider {
public:
    static constexpr const char* kRefusal = "Purchases are not available on this platform";
    void purchase(const std::string& productId, std::function<void(const StoreResult&)> done) override;
    void pendingPurchases(std::vector<StorePurchase>& out) const override { out.clear(); }
    void acknowledge(const std::string&) override {}
    bool available() const override { return false; }
};

// For tests: completes every purchase of a known product at once and keeps it
// pending until acknowledged, as a real store does.
class TestStoreProvider : public StoreProvider {
public:
    void purchase(const std::string& productId, std::function<void(const StoreResult&)> done) override;
    void pendingPurchases(std::vector<StorePurchase>& out) const override { out = pending; }
    void acknowledge(const std::string& transactionId) override;
    std::vector<StorePurchase> pending;     // delivered, not acknowledged
    std::vector<std::string> acknowledged;  // in the order acknowledged
    int nextTransaction = 1;                // numbers the transactions "test-1", "test-2", ...
};

}  // namespace sv
