/*
 * Answers price and purchase requests without a real store: one provider refuses, the other
 * numbers its transactions and moves them from pending to acknowledged. Both call done before
 * purchase() returns, so callers must expect the callback inside the call.
 */
#include "platform/services/store.h"

#include <algorithm>

namespace sv {

std::string StoreProvider::priceOf(const std::string& productId) const {
    for (const StoreProduct& p : catalogue_)
        if (p.id == productId) return p.price;
    return {};
}

void DesktopStoreProvider::purchase(const std::string&, std::function<void(const StoreResult&)> done) {
    StoreResult r;
    r.error = kRefusal;
    if (done) done(r);
}

void TestStoreProvider::purchase(const std::string& productId, std::function<void(const StoreResult&)> done) {
    StoreResult r;
    bool known =
        std::any_of(catalogue_.begin(), catalogue_.end(), [&](const StoreProduct& p) { return p.id == productId; });
    if (!known) {
        r.error = "This product is not sold";
    } else {
        r.ok = true;
        r.purchase = {productId, "test-" + std::to_string(nextTransaction++)};
        // Queued before done runs, so a callback that acknowledges at once finds its transaction.
        pending.push_back(r.purchase);
    }
    if (done) done(r);
}

void TestStoreProvider::acknowledge(const std::string& transactionId) {
    auto it = std::find_if(pending.begin(), pending.end(),
                           [&](const StorePurchase& p) { return p.transactionId == transactionId; });
    // An unknown or repeated id adds nothing to acknowledged.
    if (it == pending.end()) return;
    pending.erase(it);
    acknowledged.push_back(transactionId);
}

}  // namespace sv
