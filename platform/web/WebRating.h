#pragma once
// Level ratings in the browser: the page starts Web Workers running the rating worker
// (RatingWorkerMain.cpp, rating-page.js), and a frame takes the lines they sent meanwhile.
namespace web {

void installRatingStarter();

} // namespace web
