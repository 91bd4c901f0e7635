// The shared message box: primed and hidden at start, a second message
// replacing the first, and the button sets.
#include "economy_fixture.h"

// Shows messages in the shared box from the Market and FreeCoin scenes and reads back its labels
// and buttons. The box is one object reached through its singleton, so a message inherits whatever
// the one before left visible, and the checks cover buttons that must vanish as well as those that
// must appear.
TEST_F(EconomyScreens, TheBoxIsPrimedHiddenAndRegisteredAfterTheScreenStarts) {
    for (const char* scene : {"Market", "FreeCoin"}) {
        SCOPED_TRACE(scene);
        engine.reset();
        open(scene);
        ASSERT_NE(MessageBox::instance.get(), nullptr);
        EXPECT_EQ(&MessageBox::instance->gameObject(), engine->findAny("MessageBox"));
        EXPECT_FALSE(box().isShowing());
        EXPECT_EQ(text(box().infoTxt), "Init message box...");
    }
}

TEST_F(EconomyScreens, ASecondMessageReplacesTheFirstWithItsOwnButtons) {
    open("FreeCoin");
    box().showInfoBox("first", "Fine");
    // The caption goes to two labels, so both are read back.
    EXPECT_EQ(text(box().okTxt), "Fine");
    EXPECT_EQ(text(box().okTxt1), "Fine");
    EXPECT_TRUE(shown(box().okBtn));
    box().showRateUsBox("second");
    EXPECT_EQ(message(), "second");
    EXPECT_FALSE(shown(box().okBtn));
    EXPECT_TRUE(shown(box().rateBtn));
    EXPECT_TRUE(shown(box().noBtn));
    box().showBoxNotEnoughCoin("third");
    EXPECT_EQ(message(), "third");
    EXPECT_FALSE(shown(box().rateBtn));
    EXPECT_TRUE(shown(box().noBtn));
    EXPECT_TRUE(shown(box().yesBtn));
    box().ClickOK();
    EXPECT_FALSE(box().isShowing());
}

TEST_F(EconomyScreens, HidingTheButtonsOfABoxWithoutARateButton) {
    open("Market");
    ASSERT_FALSE(box().rateBtn);
    box().showBoxNotEnoughCoin("x");
    // Here the rateBtn reference is unset, which hideAllButton has to cope with; it hides the
    // buttons only, and the box stays up.
    box().hideAllButton();
    EXPECT_FALSE(shown(box().yesBtn));
    EXPECT_FALSE(shown(box().noBtn));
    EXPECT_FALSE(shown(box().okBtn));
    EXPECT_TRUE(box().isShowing());
}

TEST_F(EconomyScreens, TheBoxsBuyButtonOpensTheShopWhoseBackLeadsToTheMarket) {
    // Starts from another value, so the "Market" read at the end proves a write.
    BuyCoinEventHandler::fromScene = "FreeCoin";
    open("Market");
    box().showBoxNotEnoughCoin("x");
    box().ClickBuyCoin();
    EXPECT_EQ(requested(), std::vector<std::string>{"BuyCoin"});
    EXPECT_EQ(BuyCoinEventHandler::fromScene, "Market");
}
