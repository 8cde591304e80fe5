#pragma once

// What every builder keeps, whichever family, reporting hour or road its records came by:
//
// 1. the rows of a set add up to its totals;
// 2. a head's readings give its bill;
// 3. the daily and the hourly report of one period bill the same: a heat meter's heat before each set rounds
//    it to the thousandth of a Gcal that it prints;
// 4. pages and requests of one recorder bill the same;
// 5. damage that destroyed no reading leaves the totals of the intact image; damage that destroyed a field
//    costs that field in its hour, and no more.
//
// A standard reading destroyed at a moment at which the period opens or closes is held by the day record that
// the recorder wrote then, where the line of the hours holds that record's reading. Where none was written
// (a user's hour other than the recorder's), or the road brings none (the 400 family's pages keep no days,
// which only its requests bring), the counters' steps around the moment hold it only to within the whole
// cubic metres that each counter keeps: a cubic metre or two of the intact image's bill, and on the 400 of
// its requests' bill.
//
// A rule about a reading (which record is none, what time it stands for, what its fields book) belongs in
// judge/, and the cutting of days in days/: a builder asks them.
