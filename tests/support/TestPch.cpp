// Carries the precompiled GoogleTest header that every test executable
// reuses: parsing gtest and gmock once per tree instead of once per test file.
