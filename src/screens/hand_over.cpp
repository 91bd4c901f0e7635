/*
 * Gives the market's origin text its starting value, the title.
 */
#include "screens/hand_over.h"

std::string MarketEventHandler::fromScene = "title";
